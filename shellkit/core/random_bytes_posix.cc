#include "shellkit/core/random_bytes.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace shellkit {

std::expected<void, std::string> SystemRandomBytes(std::span<unsigned char> out) {
  // Interrupted or short reads are retried a bounded number of times; any
  // other failure is reported at once.
  constexpr int kMaxAttempts = 16;
  std::size_t filled = 0;
  for (int attempt = 0; attempt < kMaxAttempts && filled < out.size(); ++attempt) {
    ssize_t got = getrandom(out.data() + filled, out.size() - filled, 0);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
    } else if (got < 0 && errno != EINTR) {
      return std::unexpected(std::string("the system random source failed: ") +
                             std::strerror(errno));
    }
  }
  if (filled < out.size()) {
    return std::unexpected("the system random source gave too few bytes");
  }
  return {};
}

}  // namespace shellkit
