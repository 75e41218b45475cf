#include "shellkit/core/windows_path.h"

namespace shellkit::windows_path {
namespace {

constexpr std::string_view kExtendedPrefix = "\\\\?\\";
constexpr std::string_view kExtendedUncPrefix = "\\\\?\\UNC\\";
// Windows' own limit, in UTF-16 units; a UTF-8 byte count is never smaller.
constexpr std::size_t kMaxPath = 260;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Splits the text after a root into names; a fault when one is empty, "."
// or ".." (not normalised) or not a name Windows allows.
std::optional<PathFault> SplitNames(std::string_view rest, std::vector<std::string>& names) {
  if (rest.empty()) return std::nullopt;
  for (std::size_t start = 0; start <= rest.size();) {
    std::size_t end = rest.find('\\', start);
    if (end == std::string_view::npos) end = rest.size();
    std::string_view name = rest.substr(start, end - start);
    if (name.empty() || name == "." || name == "..") return PathFault::kNotNormalised;
    if (!IsValidName(name)) return PathFault::kInvalidName;
    names.emplace_back(name);
    start = end + 1;
  }
  return std::nullopt;
}

// "server\share" and what follows, for the two UNC forms.
ParsedPath ParseUnc(std::string_view rest, std::string_view root_prefix) {
  std::size_t server_end = rest.find('\\');
  if (server_end == std::string_view::npos) return {std::nullopt, PathFault::kNotAbsolute};
  std::size_t share_end = rest.find('\\', server_end + 1);
  if (share_end == std::string_view::npos) share_end = rest.size();
  std::string_view server = rest.substr(0, server_end);
  std::string_view share = rest.substr(server_end + 1, share_end - server_end - 1);
  if (server.empty() || share.empty()) return {std::nullopt, PathFault::kNotAbsolute};
  if (!IsValidName(server) || !IsValidName(share)) return {std::nullopt, PathFault::kInvalidName};
  AbsolutePath path{std::string(root_prefix) + std::string(rest.substr(0, share_end)), {}};
  if (share_end < rest.size()) {
    std::string_view names = rest.substr(share_end + 1);
    if (names.empty()) return {std::nullopt, PathFault::kNotNormalised};
    if (auto fault = SplitNames(names, path.names)) return {std::nullopt, *fault};
  }
  return {std::move(path), PathFault::kNotAbsolute};
}

ParsedPath ParseDrive(std::string_view text, std::string_view root_prefix) {
  if (text.size() < 3 || !IsAsciiLetter(text[0]) || text[1] != ':' || text[2] != '\\') {
    return {std::nullopt, PathFault::kNotAbsolute};
  }
  AbsolutePath path{std::string(root_prefix) + std::string(text.substr(0, 3)), {}};
  if (auto fault = SplitNames(text.substr(3), path.names)) return {std::nullopt, *fault};
  return {std::move(path), PathFault::kNotAbsolute};
}

}  // namespace

bool IsDeviceName(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  base = base.substr(0, base.find_last_not_of(' ') + 1);
  std::string upper;
  for (char c : base) upper += AsciiUpper(c);
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  if (upper.size() < 4) return false;
  std::string_view prefix = std::string_view(upper).substr(0, 3);
  if (prefix != "COM" && prefix != "LPT") return false;
  std::string_view number = std::string_view(upper).substr(3);
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') ||
         number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

bool IsValidName(std::string_view name) {
  if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) return false;
  }
  return !IsDeviceName(name);
}

ParsedPath ParseAbsolute(std::string_view text) {
  if (text.find('/') != std::string_view::npos) {
    // Windows reads "/" as "\"; a normalised path is written with "\" only.
    const bool absolute_looking = text.size() >= 3 && IsAsciiLetter(text[0]) &&
                                  text[1] == ':' && (text[2] == '/' || text[2] == '\\');
    const bool unc_looking = text.size() >= 2 && (text[0] == '/' || text[0] == '\\') &&
                             (text[1] == '/' || text[1] == '\\');
    return {std::nullopt, absolute_looking || unc_looking ? PathFault::kNotNormalised
                                                          : PathFault::kNotAbsolute};
  }
  if (text.starts_with("\\\\.\\") || text.starts_with("\\??\\")) {
    return {std::nullopt, PathFault::kDevice};
  }
  if (text.starts_with(kExtendedUncPrefix)) {
    return ParseUnc(text.substr(kExtendedUncPrefix.size()), kExtendedUncPrefix);
  }
  if (text.starts_with(kExtendedPrefix)) {
    return ParseDrive(text.substr(kExtendedPrefix.size()), kExtendedPrefix);
  }
  if (text.starts_with("\\\\")) return ParseUnc(text.substr(2), "\\\\");
  return ParseDrive(text, "");
}

std::string ParentText(const AbsolutePath& path) {
  std::string text = path.root;
  for (std::size_t i = 0; i + 1 < path.names.size(); ++i) {
    if (!text.ends_with('\\')) text += '\\';
    text += path.names[i];
  }
  return text;
}

std::string ExtendedLengthForm(std::string_view normalised_absolute) {
  std::string text(normalised_absolute);
  if (text.size() < kMaxPath || text.starts_with(kExtendedPrefix)) return text;
  if (text.starts_with("\\\\")) return std::string(kExtendedUncPrefix) + text.substr(2);
  return std::string(kExtendedPrefix) + text;
}

}  // namespace shellkit::windows_path
