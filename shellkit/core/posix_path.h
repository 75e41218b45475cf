#ifndef SHELLKIT_CORE_POSIX_PATH_H_
#define SHELLKIT_CORE_POSIX_PATH_H_

#include <span>
#include <string>
#include <string_view>

// Text operations on POSIX paths with the results of Node's path.posix.
// Nothing here touches the file system.
namespace shellkit::posix_path {

// The last part of `path`, without trailing slashes; `ext` is cut off its
// end when the part ends with it and is longer than it. Where `ext` matches
// only partly or not at all, the answers are path.posix's to the letter
// ("/" for ("/", "3"), "tml/" for ("/foo/bar/tml/", ".html"), "" for
// ("a", "a")).
std::string Basename(std::string_view path, std::string_view ext = {});
std::string Dirname(std::string_view path);
// From the last dot of the last part; empty for ".name" and "..".
std::string Extname(std::string_view path);
bool IsAbsolute(std::string_view path);
// Resolves "." and ".." and collapses slashes; keeps one trailing slash.
std::string Normalize(std::string_view path);
// Joins the non-empty parts with "/" and normalizes; "." for none.
std::string Join(std::span<const std::string> parts);
// Works from the right until a part is absolute, then from `cwd`; the
// result is absolute when `cwd` is, and has no trailing slash.
std::string Resolve(std::span<const std::string> parts, std::string_view cwd);

}  // namespace shellkit::posix_path

#endif  // SHELLKIT_CORE_POSIX_PATH_H_
