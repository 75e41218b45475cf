#ifndef SHELLKIT_CORE_REVEAL_PATH_H_
#define SHELLKIT_CORE_REVEAL_PATH_H_

#include <expected>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace shellkit {

// What is at a path, links followed.
enum class FileKind { kMissing, kFolder, kOther };
using FileKindProbe = std::function<FileKind(const std::string& path)>;

// What revealing items in the file manager may do: select `items` in it, or,
// where no file manager takes such a request, open `folder` (the folder
// holding the first item) with the system's folder handler.
struct RevealPlan {
  std::vector<std::string> items;
  std::string folder;
};

// Decides whether `paths` may be revealed: each must be absolute and
// normalised (no ".", ".." or empty element, no trailing slash, no NUL) and
// name something that exists, and the folder to open must be a folder.
// Anything else is refused with an error that names the path and the cause.
std::expected<RevealPlan, std::string> PlanReveal(
    std::span<const std::string> paths, const FileKindProbe& kind_of);

// The probe of the real file system.
FileKind FileKindOnDisk(const std::string& path);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_REVEAL_PATH_H_
