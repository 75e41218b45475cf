#ifndef TOOLS_EMBED_GENERATORS_H_
#define TOOLS_EMBED_GENERATORS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "options.h"

namespace embed_tool {

// One file of an asset table, already compressed.
struct CompressedAsset {
  std::string url_path;  // "/index.html"
  std::string brotli;    // one Brotli stream
  std::size_t size = 0;  // decompressed size
};

// One accessor function and the bytes it returns.
struct NamedBytes {
  std::string function;
  std::string bytes;
};

// A .cc file defining `const shellkit::EmbeddedAssets& <function>()`.
std::string GenerateAssetsSource(const Options& options,
                                 const std::vector<CompressedAsset>& assets,
                                 std::string_view main_script_digest);

// A .cc file defining `std::string_view <function>()` per item.
std::string GenerateTextSource(const Options& options,
                               const std::vector<NamedBytes>& texts);

// A .cc file defining `std::span<const std::uint8_t, N> <function>()` per
// item, N being the item's size.
std::string GenerateBytesSource(const Options& options,
                                const std::vector<NamedBytes>& blobs);

}  // namespace embed_tool

#endif  // TOOLS_EMBED_GENERATORS_H_
