#include "shellkit/core/reveal_path.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "shellkit/core/utf8_path.h"
#include "shellkit/core/windows_path.h"

namespace shellkit {
namespace {

std::string Refusal(const std::string& path, std::string_view cause) {
  return "cannot reveal `" + path + "`: " + std::string(cause);
}

// Whether `path` is "/" or "/" followed by elements that are neither empty
// nor "." nor "..".
bool IsAbsoluteAndNormal(std::string_view path) {
  if (path.empty() || path.front() != '/') return false;
  if (path == "/") return true;
  for (std::size_t start = 1; start <= path.size();) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view element = path.substr(start, slash - start);
    if (element.empty() || element == "." || element == "..") return false;
    start = slash + 1;
  }
  return true;
}

std::string Parent(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

constexpr std::string_view kMustBeAbsolute = "the path must be absolute";
constexpr std::string_view kMustBeNormalised =
    "the path must be normalised (no `.`, `..` or empty elements)";

// Why `path` is not an absolute, normalised path under `rules`; none when it is.
std::optional<std::string_view> PathFaultText(const std::string& path, PathRules rules) {
  if (rules == PathRules::kPosix) {
    if (path.empty() || path.front() != '/') return kMustBeAbsolute;
    if (!IsAbsoluteAndNormal(path)) return kMustBeNormalised;
    return std::nullopt;
  }
  windows_path::ParsedPath parsed = windows_path::ParseAbsolute(path);
  if (parsed.path) return std::nullopt;
  switch (parsed.fault) {
    case windows_path::PathFault::kNotAbsolute:
      return kMustBeAbsolute;
    case windows_path::PathFault::kDevice:
      return "the path names a device, not a file";
    case windows_path::PathFault::kNotNormalised:
      return "the path must be normalised (no `.`, `..` or empty elements, "
             "`\\` between them)";
    case windows_path::PathFault::kInvalidName:
      return "the path holds a name Windows does not allow";
  }
  return kMustBeAbsolute;
}

std::string ParentUnder(const std::string& path, PathRules rules) {
  if (rules == PathRules::kPosix) return Parent(path);
  return windows_path::ParentText(*windows_path::ParseAbsolute(path).path);
}

}  // namespace

std::expected<RevealPlan, std::string> PlanReveal(
    std::span<const std::string> paths, const FileKindProbe& kind_of,
    PathRules rules) {
  if (paths.empty()) return std::unexpected("no path to reveal");
  RevealPlan plan;
  for (const std::string& path : paths) {
    if (path.find('\0') != std::string::npos) {
      return std::unexpected(Refusal(path, "the path holds a NUL character"));
    }
    if (std::optional<std::string_view> fault = PathFaultText(path, rules)) {
      return std::unexpected(Refusal(path, *fault));
    }
    if (kind_of(path) == FileKind::kMissing) {
      return std::unexpected(Refusal(path, "no such file or folder"));
    }
    plan.items.push_back(path);
  }
  plan.folder = ParentUnder(plan.items.front(), rules);
  if (kind_of(plan.folder) != FileKind::kFolder) {
    return std::unexpected(
        Refusal(plan.items.front(), "`" + plan.folder + "` is not a folder"));
  }
  return plan;
}

FileKind FileKindOnDisk(const std::string& path) {
  std::error_code error;
#ifdef _WIN32
  const std::string reachable = windows_path::ExtendedLengthForm(path);
#else
  const std::string& reachable = path;
#endif
  std::filesystem::file_status status =
      std::filesystem::status(PathFromUtf8(reachable), error);
  if (status.type() == std::filesystem::file_type::not_found ||
      status.type() == std::filesystem::file_type::none) {
    return FileKind::kMissing;
  }
  return status.type() == std::filesystem::file_type::directory
             ? FileKind::kFolder
             : FileKind::kOther;
}

}  // namespace shellkit
