#ifndef SHELLKIT_CORE_UTF8_PATH_H_
#define SHELLKIT_CORE_UTF8_PATH_H_

#include <filesystem>
#include <string>
#include <string_view>

// Paths are UTF-8 text inside the program. std::filesystem::path converts a
// std::string through the ANSI code page on Windows, which mangles Chinese
// folder and file names; these go through char8_t, which every platform
// reads as UTF-8 (and Windows turns into UTF-16).
namespace shellkit {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_UTF8_PATH_H_
