#ifndef SHELLKIT_CORE_BASENAME_SCAN_H_
#define SHELLKIT_CORE_BASENAME_SCAN_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace shellkit {

// Node's path.basename walk, which path.posix and path.win32 share but for
// what separates parts and where the scan stops (after a drive letter on
// Windows): the last part of `path` from `start` on, without trailing
// separators, with `ext` cut off its end when the part ends with it and is
// longer than it. Where `ext` matches only partly or not at all, the
// answers are Node's to the letter ("tml/" for ("/foo/bar/tml/", ".html"),
// "" for ("a", "a")).
std::string BasenameScan(std::string_view path, std::string_view ext, std::size_t start,
                         bool (*is_separator)(char));

}  // namespace shellkit

#endif  // SHELLKIT_CORE_BASENAME_SCAN_H_
