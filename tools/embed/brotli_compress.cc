#include "brotli_compress.h"

#include <brotli/encode.h>

#include <algorithm>
#include <cstdint>

namespace embed_tool {

std::optional<std::string> BrotliCompress(std::string_view bytes) {
  // The bound is 0 for inputs too large to bound; small inputs still need
  // room for the stream header.
  const std::size_t bound = BrotliEncoderMaxCompressedSize(bytes.size());
  if (bound == 0 && !bytes.empty()) return std::nullopt;
  std::string encoded(std::max<std::size_t>(bound, 16), '\0');
  std::size_t encoded_size = encoded.size();
  if (!BrotliEncoderCompress(
          BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
          bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
          &encoded_size, reinterpret_cast<std::uint8_t*>(encoded.data()))) {
    return std::nullopt;
  }
  encoded.resize(encoded_size);
  return encoded;
}

}  // namespace embed_tool
