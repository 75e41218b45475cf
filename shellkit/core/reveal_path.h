#ifndef SHELLKIT_CORE_REVEAL_PATH_H_
#define SHELLKIT_CORE_REVEAL_PATH_H_

#include <expected>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "shellkit/core/path_rules.h"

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
// normalised (no ".", ".." or empty element, no trailing separator, no NUL)
// under the given rules and name something that exists, and the folder to
// open must be a folder. Under Windows rules a path starts with a drive
// ("C:\"), a share ("\\server\share") or either in the "\\?\" form, and
// every name is one Windows allows. Anything else is refused with an error
// that names the path and the cause.
std::expected<RevealPlan, std::string> PlanReveal(
    std::span<const std::string> paths, const FileKindProbe& kind_of,
    PathRules rules = kNativePathRules);

// The probe of the real file system; long Windows paths reach past MAX_PATH.
FileKind FileKindOnDisk(const std::string& path);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_REVEAL_PATH_H_
