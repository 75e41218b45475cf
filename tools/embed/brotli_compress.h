#ifndef TOOLS_EMBED_BROTLI_COMPRESS_H_
#define TOOLS_EMBED_BROTLI_COMPRESS_H_

#include <optional>
#include <string>
#include <string_view>

namespace embed_tool {

// One Brotli stream of `bytes` at the highest quality (11), or nullopt if
// the encoder fails.
std::optional<std::string> BrotliCompress(std::string_view bytes);

}  // namespace embed_tool

#endif  // TOOLS_EMBED_BROTLI_COMPRESS_H_
