#include "shellkit/core/semver.h"

#include <charconv>
#include <vector>

namespace shellkit {
namespace {

bool IsIdentifierChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
         (c >= 'A' && c <= 'Z') || c == '-';
}

bool IsNumeric(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t end = s.find(sep, start);
    parts.push_back(s.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Dot-separated identifiers; numeric ones of pre-releases carry no leading 0.
bool ValidIdentifiers(std::string_view s, bool numeric_without_leading_zero) {
  for (std::string_view part : Split(s, '.')) {
    if (part.empty()) return false;
    for (char c : part) {
      if (!IsIdentifierChar(c)) return false;
    }
    if (numeric_without_leading_zero && IsNumeric(part) && part.size() > 1 &&
        part[0] == '0') {
      return false;
    }
  }
  return true;
}

std::expected<std::uint64_t, std::string> Number(std::string_view s,
                                                 std::string_view what) {
  if (!IsNumeric(s)) return std::unexpected("invalid " + std::string(what) + " number");
  if (s.size() > 1 && s[0] == '0') {
    return std::unexpected(std::string(what) + " number has a leading zero");
  }
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) {
    return std::unexpected(std::string(what) + " number is too large");
  }
  return value;
}

}  // namespace

std::expected<SemVer, std::string> ParseSemVer(std::string_view text) {
  SemVer version;
  std::string_view core = text;
  if (std::size_t plus = core.find('+'); plus != std::string_view::npos) {
    version.build = std::string(core.substr(plus + 1));
    core = core.substr(0, plus);
    if (!ValidIdentifiers(version.build, false)) {
      return std::unexpected("invalid build metadata in '" + std::string(text) + "'");
    }
  }
  if (std::size_t dash = core.find('-'); dash != std::string_view::npos) {
    version.pre_release = std::string(core.substr(dash + 1));
    core = core.substr(0, dash);
    if (!ValidIdentifiers(version.pre_release, true)) {
      return std::unexpected("invalid pre-release in '" + std::string(text) + "'");
    }
  }
  std::vector<std::string_view> numbers = Split(core, '.');
  if (numbers.size() != 3) {
    return std::unexpected("'" + std::string(text) +
                           "' is not of the form MAJOR.MINOR.PATCH");
  }
  auto major = Number(numbers[0], "major");
  auto minor = Number(numbers[1], "minor");
  auto patch = Number(numbers[2], "patch");
  for (const auto* part : {&major, &minor, &patch}) {
    if (!*part) return std::unexpected(part->error() + " in '" + std::string(text) + "'");
  }
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

}  // namespace shellkit
