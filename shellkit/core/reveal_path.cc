#include "shellkit/core/reveal_path.h"

#include <filesystem>
#include <string_view>
#include <system_error>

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

}  // namespace

std::expected<RevealPlan, std::string> PlanReveal(
    std::span<const std::string> paths, const FileKindProbe& kind_of) {
  if (paths.empty()) return std::unexpected("no path to reveal");
  RevealPlan plan;
  for (const std::string& path : paths) {
    if (path.find('\0') != std::string::npos) {
      return std::unexpected(Refusal(path, "the path holds a NUL character"));
    }
    if (path.empty() || path.front() != '/') {
      return std::unexpected(Refusal(path, "the path must be absolute"));
    }
    if (!IsAbsoluteAndNormal(path)) {
      return std::unexpected(Refusal(
          path,
          "the path must be normalised (no `.`, `..` or empty elements)"));
    }
    if (kind_of(path) == FileKind::kMissing) {
      return std::unexpected(Refusal(path, "no such file or folder"));
    }
    plan.items.push_back(path);
  }
  plan.folder = Parent(plan.items.front());
  if (kind_of(plan.folder) != FileKind::kFolder) {
    return std::unexpected(
        Refusal(plan.items.front(), "`" + plan.folder + "` is not a folder"));
  }
  return plan;
}

FileKind FileKindOnDisk(const std::string& path) {
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found ||
      status.type() == std::filesystem::file_type::none) {
    return FileKind::kMissing;
  }
  return status.type() == std::filesystem::file_type::directory
             ? FileKind::kFolder
             : FileKind::kOther;
}

}  // namespace shellkit
