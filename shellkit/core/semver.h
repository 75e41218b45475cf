#ifndef SHELLKIT_CORE_SEMVER_H_
#define SHELLKIT_CORE_SEMVER_H_

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace shellkit {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;
  std::string build;
};

// Parses a Semantic Versioning 2.0.0 version ("1.2.3-rc.1+build.5").
std::expected<SemVer, std::string> ParseSemVer(std::string_view text);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_SEMVER_H_
