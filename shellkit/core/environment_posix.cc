#include <unicode/utf8.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shellkit/core/environment.h"

namespace shellkit {
namespace {

bool IsValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> EnvironmentValue(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr || !IsValidUtf8(value)) return std::nullopt;
  return std::string(value);
}

}  // namespace shellkit
