/*
 * Looks up an embedded file by its exact path, decompresses it in one step and pairs the bytes
 * with a content type. Every failure gives nullopt, with no reason attached.
 */
#include <brotli/decode.h>

#include <algorithm>
#include <cstdint>

#include "shellkit/assets/assets.h"

namespace shellkit {
namespace {

constexpr std::string_view kIndexPath = "/index.html";

// The file's bytes if its stream decompresses to exactly `file.size` bytes.
std::optional<std::string> Decompress(const EmbeddedFile& file) {
  std::string bytes(file.size, '\0');
  // Passed in as the buffer's capacity and returned as the bytes written. A longer stream fails
  // for lack of room; a shorter one succeeds, so the size is compared too: 90 bytes where 100 are
  // recorded gives nullopt.
  std::size_t decoded_size = bytes.size();
  const BrotliDecoderResult result = BrotliDecoderDecompress(
      file.brotli_data.size(),
      reinterpret_cast<const std::uint8_t*>(file.brotli_data.data()),
      &decoded_size, reinterpret_cast<std::uint8_t*>(bytes.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != file.size) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<Asset> LoadAsset(const EmbeddedAssets& assets,
                               std::string_view url_path) {
  const std::string_view path =
      (url_path.empty() || url_path == "/") ? kIndexPath : url_path;
  const auto it =
      std::find_if(assets.files.begin(), assets.files.end(),
                   [&](const EmbeddedFile& file) { return file.path == path; });
  if (it == assets.files.end()) return std::nullopt;
  auto bytes = Decompress(*it);
  if (!bytes) return std::nullopt;
  // The type comes from the resolved path, so a request for "/" is served as HTML.
  return Asset{*std::move(bytes), std::string(ContentTypeForPath(path))};
}

}  // namespace shellkit
