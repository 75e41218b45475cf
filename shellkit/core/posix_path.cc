#include "shellkit/core/posix_path.h"

#include <cstddef>
#include <vector>

#include "shellkit/core/basename_scan.h"

namespace shellkit::posix_path {
namespace {

bool IsSlash(char c) { return c == '/'; }

// Resolves "." and ".." between slashes; ".." above the start is kept only
// when `allow_above_root`. The result has no leading or trailing slash.
std::string NormalizeParts(std::string_view path, bool allow_above_root) {
  std::vector<std::string_view> kept;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view part = path.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (allow_above_root) {
        kept.push_back(part);
      }
      continue;
    }
    kept.push_back(part);
  }
  std::string joined;
  for (std::string_view part : kept) {
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return joined;
}

// The last part of `path` with trailing slashes removed.
std::string_view LastPart(std::string_view path) {
  std::size_t end = path.find_last_not_of('/');
  if (end == std::string_view::npos) return {};
  std::string_view trimmed = path.substr(0, end + 1);
  std::size_t slash = trimmed.rfind('/');
  return slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1);
}

}  // namespace

std::string Basename(std::string_view path, std::string_view ext) {
  return BasenameScan(path, ext, 0, IsSlash);
}

std::string Dirname(std::string_view path) {
  if (path.empty()) return ".";
  bool has_root = path.front() == '/';
  // The slash that ends the directory part: the first one met, going left,
  // after the last part's text (a leading slash never counts).
  bool in_trailing_slashes = true;
  for (std::size_t i = path.size() - 1; i >= 1; --i) {
    if (path[i] != '/') {
      in_trailing_slashes = false;
    } else if (!in_trailing_slashes) {
      if (has_root && i == 1) return "//";
      return std::string(path.substr(0, i));
    }
  }
  return has_root ? "/" : ".";
}

std::string Extname(std::string_view path) {
  std::string_view base = LastPart(path);
  std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || base == "..") return {};
  return std::string(base.substr(dot));
}

bool IsAbsolute(std::string_view path) { return path.starts_with('/'); }

std::string Normalize(std::string_view path) {
  if (path.empty()) return ".";
  bool absolute = IsAbsolute(path);
  bool trailing = path.ends_with('/');
  std::string normalized = NormalizeParts(path, !absolute);
  if (normalized.empty()) {
    if (absolute) return "/";
    return trailing ? "./" : ".";
  }
  if (trailing) normalized += '/';
  return absolute ? "/" + normalized : normalized;
}

std::string Join(std::span<const std::string> parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return joined.empty() ? "." : Normalize(joined);
}

std::string Resolve(std::span<const std::string> parts, std::string_view cwd) {
  std::string resolved;
  bool absolute = false;
  for (auto it = parts.rbegin(); it != parts.rend() && !absolute; ++it) {
    if (it->empty()) continue;
    resolved = *it + "/" + resolved;
    absolute = IsAbsolute(*it);
  }
  if (!absolute && !cwd.empty()) {
    resolved = std::string(cwd) + "/" + resolved;
    absolute = IsAbsolute(cwd);
  }
  std::string normalized = NormalizeParts(resolved, !absolute);
  if (absolute) return "/" + normalized;
  return normalized.empty() ? "." : normalized;
}

}  // namespace shellkit::posix_path
