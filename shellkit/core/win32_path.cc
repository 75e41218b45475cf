#include "shellkit/core/win32_path.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "shellkit/core/basename_scan.h"

// Each operation follows Node's path.win32 step for step, so that its
// answers at the edges (drive-relative paths, half-written UNC roots, the
// ".\" guard against texts Windows reads as drives or devices) are the same.
// Node counts UTF-16 units and this code counts UTF-8 bytes; every character
// the rules look at is ASCII, so the two agree (see ReservedNameBefore).
namespace shellkit::win32_path {
namespace {

using Index = std::ptrdiff_t;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool StartsWithDrive(std::string_view path) {
  return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':';
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

// Whether the text before the first colon names a device ("CON:x",
// "com1:"). Without a colon, Node looks at the text without its last UTF-16
// unit ("CONx"); a last character outside the BMP leaves half a surrogate
// pair there, which names no device.
bool ReservedNameBefore(std::string_view path, std::size_t colon) {
  static constexpr std::array<std::string_view, 28> kReservedNames = {
      "CON",       "PRN",       "AUX",       "NUL",       "COM1",
      "COM2",      "COM3",      "COM4",      "COM5",      "COM6",
      "COM7",      "COM8",      "COM9",      "LPT1",      "LPT2",
      "LPT3",      "LPT4",      "LPT5",      "LPT6",      "LPT7",
      "LPT8",      "LPT9",      "COM\u00b9", "COM\u00b2", "COM\u00b3",
      "LPT\u00b9", "LPT\u00b2", "LPT\u00b3"};
  std::string_view part = path;
  if (colon != std::string_view::npos) {
    part = path.substr(0, colon);
  } else {
    std::size_t last = path.size();
    while (last > 0 &&
           (static_cast<unsigned char>(path[last - 1]) & 0xC0) == 0x80) {
      --last;
    }
    if (last == 0) return false;
    --last;
    if (static_cast<unsigned char>(path[last]) >= 0xF0) return false;
    part = path.substr(0, last);
  }
  std::string upper(part);
  std::ranges::transform(upper, upper.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return std::ranges::find(kReservedNames, upper) != kReservedNames.end();
}

// Resolves "." and ".." between separators and joins the names with "\";
// ".." above the start is kept only when `allow_above_root`.
std::string NormalizeNames(std::string_view path, bool allow_above_root) {
  std::string result;
  Index last_segment_length = 0;
  Index last_slash = -1;
  int dots = 0;
  char code = 0;
  const auto size = static_cast<Index>(path.size());
  for (Index i = 0; i <= size; ++i) {
    if (i < size) {
      code = path[i];
    } else if (IsSeparator(code)) {
      break;
    } else {
      code = '/';
    }
    if (!IsSeparator(code)) {
      dots = (code == '.' && dots != -1) ? dots + 1 : -1;
      continue;
    }
    if (last_slash == i - 1 || dots == 1) {
      // An empty name or ".": nothing to add.
    } else if (dots == 2) {
      bool ends_with_dot_dot = result.size() >= 2 && last_segment_length == 2 &&
                               result.ends_with("..");
      if (!ends_with_dot_dot && !result.empty()) {
        std::size_t cut =
            result.size() > 2 ? result.rfind('\\') : std::string::npos;
        if (cut == std::string::npos) {
          result.clear();
          last_segment_length = 0;
        } else {
          result.resize(cut);
          std::size_t previous = result.rfind('\\');
          last_segment_length =
              static_cast<Index>(result.size()) - 1 -
              (previous == std::string::npos ? -1
                                             : static_cast<Index>(previous));
        }
        last_slash = i;
        dots = 0;
        continue;
      }
      if (allow_above_root) {
        result += result.empty() ? ".." : "\\..";
        last_segment_length = 2;
      }
    } else {
      if (!result.empty()) result += '\\';
      result += path.substr(last_slash + 1, i - last_slash - 1);
      last_segment_length = i - last_slash - 1;
    }
    last_slash = i;
    dots = 0;
  }
  return result;
}

// After two leading separators: a first name, separators, a second name
// ("\\server\share", "\\?\C:"). `end` is where the second name ends.
struct DoubleRoot {
  std::string_view first;
  std::string_view second;
  std::size_t end = 0;
};
std::optional<DoubleRoot> MatchDoubleRoot(std::string_view path) {
  std::size_t j = 2;
  while (j < path.size() && !IsSeparator(path[j])) ++j;
  if (j == path.size() || j == 2) return std::nullopt;
  DoubleRoot root;
  root.first = path.substr(2, j - 2);
  std::size_t separators = j;
  while (j < path.size() && IsSeparator(path[j])) ++j;
  if (j == path.size() || j == separators) return std::nullopt;
  std::size_t second = j;
  while (j < path.size() && !IsSeparator(path[j])) ++j;
  root.second = path.substr(second, j - second);
  root.end = j;
  return root;
}

bool IsDeviceNamespace(std::string_view first) {
  return first == "." || first == "?";
}

}  // namespace

std::string Basename(std::string_view path, std::string_view ext) {
  return BasenameScan(path, ext, StartsWithDrive(path) ? 2 : 0, IsSeparator);
}

std::string Dirname(std::string_view path) {
  const auto size = static_cast<Index>(path.size());
  if (size == 0) return ".";
  if (size == 1) return IsSeparator(path[0]) ? std::string(path) : ".";
  Index root_end = -1;
  Index offset = 0;
  if (IsSeparator(path[0])) {
    root_end = offset = 1;
    if (IsSeparator(path[1])) {
      if (std::optional<DoubleRoot> root = MatchDoubleRoot(path)) {
        if (root->end == path.size()) return std::string(path);
        root_end = offset = static_cast<Index>(root->end) + 1;
      }
    }
  } else if (StartsWithDrive(path)) {
    root_end = offset = size > 2 && IsSeparator(path[2]) ? 3 : 2;
  }
  Index end = -1;
  bool matched_slash = true;
  for (Index i = size - 1; i >= offset; --i) {
    if (IsSeparator(path[i])) {
      if (!matched_slash) {
        end = i;
        break;
      }
    } else {
      matched_slash = false;
    }
  }
  if (end == -1) {
    if (root_end == -1) return ".";
    end = root_end;
  }
  return std::string(path.substr(0, end));
}

std::string Extname(std::string_view path) {
  Index start = StartsWithDrive(path) ? 2 : 0;
  Index start_part = start;
  Index start_dot = -1;
  Index end = -1;
  bool matched_slash = true;
  // 0: nothing but dots before the first dot seen; 1: more dots; -1: a name.
  int pre_dot_state = 0;
  for (Index i = static_cast<Index>(path.size()) - 1; i >= start; --i) {
    char code = path[i];
    if (IsSeparator(code)) {
      if (!matched_slash) {
        start_part = i + 1;
        break;
      }
      continue;
    }
    if (end == -1) {
      matched_slash = false;
      end = i + 1;
    }
    if (code == '.') {
      if (start_dot == -1) {
        start_dot = i;
      } else if (pre_dot_state != 1) {
        pre_dot_state = 1;
      }
    } else if (start_dot != -1) {
      pre_dot_state = -1;
    }
  }
  if (start_dot == -1 || end == -1 || pre_dot_state == 0 ||
      (pre_dot_state == 1 && start_dot == end - 1 &&
       start_dot == start_part + 1)) {
    return {};
  }
  return std::string(path.substr(start_dot, end - start_dot));
}

bool IsAbsolute(std::string_view path) {
  if (path.empty()) return false;
  return IsSeparator(path[0]) ||
         (path.size() > 2 && StartsWithDrive(path) && IsSeparator(path[2]));
}

std::string Normalize(std::string_view path) {
  const std::size_t size = path.size();
  if (size == 0) return ".";
  if (size == 1) return path[0] == '/' ? "\\" : std::string(path);
  std::size_t root_end = 0;
  std::optional<std::string> device;
  bool absolute = false;
  if (IsSeparator(path[0])) {
    absolute = true;
    if (IsSeparator(path[1])) {
      if (std::optional<DoubleRoot> root = MatchDoubleRoot(path)) {
        std::string first(root->first);
        if (IsDeviceNamespace(root->first)) {
          device = "\\\\" + first;
          root_end = 4;
        } else if (root->end == size) {
          return "\\\\" + first + "\\" + std::string(root->second) + "\\";
        } else {
          device = "\\\\" + first + "\\" + std::string(root->second);
          root_end = root->end;
        }
      }
    } else {
      root_end = 1;
    }
  } else {
    std::size_t colon = path.find(':');
    if (colon != std::string_view::npos && colon > 0) {
      if (colon == 1 && IsDriveLetter(path[0])) {
        device = std::string(path.substr(0, 2));
        root_end = 2;
        if (size > 2 && IsSeparator(path[2])) {
          absolute = true;
          root_end = 3;
        }
      } else if (ReservedNameBefore(path, colon)) {
        device = std::string(path.substr(0, colon + 1));
        root_end = colon + 1;
      }
    }
  }
  std::string tail =
      root_end < size ? NormalizeNames(path.substr(root_end), !absolute) : "";
  if (tail.empty() && !absolute) tail = ".";
  if (!tail.empty() && IsSeparator(path.back())) tail += '\\';
  // A relative text with a colon must not come out as one Windows reads as
  // a drive ("a/../C:") or an alternate data stream of a device.
  if (!absolute && !device && path.find(':') != std::string_view::npos) {
    if (StartsWithDrive(tail)) return ".\\" + tail;
    for (std::size_t colon = path.find(':'); colon != std::string_view::npos;
         colon = path.find(':', colon + 1)) {
      if (colon == size - 1 || IsSeparator(path[colon + 1])) {
        return ".\\" + tail;
      }
    }
  }
  if (ReservedNameBefore(path, path.find(':'))) {
    return ".\\" + device.value_or("") + tail;
  }
  if (!device) return absolute ? "\\" + tail : tail;
  return absolute ? *device + "\\" + tail : *device + tail;
}

std::string Join(std::span<const std::string> parts) {
  std::string joined;
  const std::string* first_part = nullptr;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (first_part == nullptr) {
      first_part = &part;
      joined = part;
    } else {
      joined += '\\';
      joined += part;
    }
  }
  if (first_part == nullptr) return ".";
  // Two leading separators would read as a UNC root; they are kept only
  // when the first part clearly starts one ("\\server").
  bool needs_replace = true;
  std::size_t slash_count = 0;
  const std::string& first = *first_part;
  if (IsSeparator(first[0])) {
    ++slash_count;
    if (first.size() > 1 && IsSeparator(first[1])) {
      ++slash_count;
      if (first.size() > 2) {
        if (IsSeparator(first[2])) {
          ++slash_count;
        } else {
          needs_replace = false;
        }
      }
    }
  }
  if (needs_replace) {
    while (slash_count < joined.size() && IsSeparator(joined[slash_count])) {
      ++slash_count;
    }
    if (slash_count >= 2) joined = "\\" + joined.substr(slash_count);
  }
  return Normalize(joined);
}

std::string Resolve(std::span<const std::string> parts, std::string_view cwd) {
  std::string resolved_device;
  std::string resolved_tail;
  bool resolved_absolute = false;
  for (Index i = static_cast<Index>(parts.size()) - 1; i >= -1; --i) {
    std::string path;
    if (i >= 0) {
      path = parts[i];
      if (path.empty()) continue;
    } else if (resolved_device.empty()) {
      path = cwd;
    } else {
      // A drive-relative part ("D:x") starts from the working folder when
      // that is on the same drive, else from the drive's root.
      path = cwd;
      if (AsciiLower(path.substr(0, 2)) != AsciiLower(resolved_device) &&
          path.size() > 2 && path[2] == '\\') {
        path = resolved_device + "\\";
      }
    }
    const std::size_t size = path.size();
    std::size_t root_end = 0;
    std::string device;
    bool absolute = false;
    if (size == 1) {
      if (IsSeparator(path[0])) {
        root_end = 1;
        absolute = true;
      }
    } else if (size > 1 && IsSeparator(path[0])) {
      absolute = true;
      root_end = 1;
      if (IsSeparator(path[1])) {
        root_end = 0;
        if (std::optional<DoubleRoot> root = MatchDoubleRoot(path)) {
          std::string first(root->first);
          if (IsDeviceNamespace(root->first)) {
            device = "\\\\" + first;
            root_end = 4;
          } else {
            device = "\\\\" + first + "\\" + std::string(root->second);
            root_end = root->end;
          }
        }
      }
    } else if (StartsWithDrive(path)) {
      device = path.substr(0, 2);
      root_end = 2;
      if (size > 2 && IsSeparator(path[2])) {
        absolute = true;
        root_end = 3;
      }
    }
    if (!device.empty()) {
      if (resolved_device.empty()) {
        resolved_device = device;
      } else if (AsciiLower(device) != AsciiLower(resolved_device)) {
        continue;  // a part on another drive or share does not apply
      }
    }
    if (resolved_absolute) {
      if (!resolved_device.empty()) break;
    } else {
      resolved_tail = path.substr(root_end) + "\\" + resolved_tail;
      resolved_absolute = absolute;
      if (absolute && !resolved_device.empty()) break;
    }
  }
  resolved_tail = NormalizeNames(resolved_tail, !resolved_absolute);
  if (resolved_absolute) return resolved_device + "\\" + resolved_tail;
  std::string relative = resolved_device + resolved_tail;
  return relative.empty() ? "." : relative;
}

}  // namespace shellkit::win32_path
