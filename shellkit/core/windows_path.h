#ifndef SHELLKIT_CORE_WINDOWS_PATH_H_
#define SHELLKIT_CORE_WINDOWS_PATH_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text operations on Windows paths (UTF-8 here), usable on any platform.
// Nothing here touches the file system.
namespace shellkit::windows_path {

// An absolute Windows path taken apart: its root ("C:\", "\\server\share",
// "\\?\C:\" or "\\?\UNC\server\share") and the names below it.
struct AbsolutePath {
  std::string root;
  std::vector<std::string> names;
};

// Why a text is not a normalised absolute Windows path.
enum class PathFault {
  kNotAbsolute,    // relative, drive-relative ("C:a", "\a") or empty
  kDevice,         // a device namespace path ("\\.\COM1", "\??\C:\a")
  kNotNormalised,  // "/", an empty name, "." or ".."
  kInvalidName,    // a name Windows does not allow (see IsValidName)
};

// Takes a normalised absolute path apart: one of the four root forms, then
// names separated by single "\", no trailing "\" (except the drive root).
struct ParsedPath {
  std::optional<AbsolutePath> path;
  PathFault fault = PathFault::kNotAbsolute;
};
ParsedPath ParseAbsolute(std::string_view text);

// A name Windows stores as written: not empty, no control character, none
// of < > : " / \ | ? *, no trailing dot or space, no device name (CON, PRN,
// AUX, NUL, COM0-9, LPT0-9, also with an extension).
bool IsValidName(std::string_view name);

// Whether Windows takes `name` for a device: the part before the first dot,
// without trailing spaces, is a device name in any case ("nul.tar.gz",
// "Com1 .txt", "LPT\u00b9").
bool IsDeviceName(std::string_view name);

// The path text of `path`'s parent folder; the root's parent is the root.
std::string ParentText(const AbsolutePath& path);

// The form that reaches past MAX_PATH (260 UTF-16 units) for a normalised
// absolute path: "\\?\C:\..." or "\\?\UNC\server\share\..."; paths already
// in that form, and shorter ones, are returned as they are.
std::string ExtendedLengthForm(std::string_view normalised_absolute);

}  // namespace shellkit::windows_path

#endif  // SHELLKIT_CORE_WINDOWS_PATH_H_
