#ifndef SHELLKIT_CORE_WIN32_PATH_H_
#define SHELLKIT_CORE_WIN32_PATH_H_

#include <span>
#include <string>
#include <string_view>

// Text operations on Windows paths (UTF-8 here) with the results of Node's
// path.win32: drive letters ("C:\a", drive-relative "C:a"), UNC roots
// ("\\server\share\a"), device roots ("\\?\C:\a", "\\.\COM1") and both
// separators, answered with "\". Nothing here touches the file system, so
// it works, and is tested, on any platform.
namespace shellkit::win32_path {

// The last part of `path` (after a drive letter), without trailing
// separators; `ext` is cut off as path.win32.basename does.
std::string Basename(std::string_view path, std::string_view ext = {});
// Everything but the last part; a root ("C:\", "\\server\share") stays.
std::string Dirname(std::string_view path);
// From the last dot of the last part; empty for ".name" and "..".
std::string Extname(std::string_view path);
// Starts with a separator, or with a drive letter, ":" and a separator.
bool IsAbsolute(std::string_view path);
// Resolves "." and "..", writes "\" for every separator, keeps one
// trailing separator; a relative result that Windows could read as a drive
// or a device ("C:", "CON:") is marked relative with ".\".
std::string Normalize(std::string_view path);
// Joins the non-empty parts with "\" and normalizes; "." for none.
std::string Join(std::span<const std::string> parts);
// Works from the right until a part is absolute on a known drive or share,
// then from `cwd`; a drive-relative part of a drive other than `cwd`'s
// starts from that drive's root.
std::string Resolve(std::span<const std::string> parts, std::string_view cwd);

}  // namespace shellkit::win32_path

#endif  // SHELLKIT_CORE_WIN32_PATH_H_
