#include <windows.h>
// bcrypt.h needs the types of windows.h first.
#include <bcrypt.h>

#include <algorithm>
#include <limits>
#include <string>

#include "shellkit/core/random_bytes.h"

namespace shellkit {

std::expected<void, std::string> SystemRandomBytes(std::span<unsigned char> out) {
  // BCryptGenRandom fills the whole buffer or fails; a failure is reported,
  // never retried.
  std::span<unsigned char> rest = out;
  while (!rest.empty()) {
    const ULONG count = static_cast<ULONG>(
        std::min<std::size_t>(rest.size(), std::numeric_limits<ULONG>::max()));
    const NTSTATUS status = BCryptGenRandom(nullptr, rest.data(), count,
                                            BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (!BCRYPT_SUCCESS(status)) {
      return std::unexpected("the system random source failed: NTSTATUS " +
                             std::to_string(static_cast<unsigned long>(status)));
    }
    rest = rest.subspan(count);
  }
  return {};
}

}  // namespace shellkit
