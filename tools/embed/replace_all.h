#ifndef TOOLS_EMBED_REPLACE_ALL_H_
#define TOOLS_EMBED_REPLACE_ALL_H_

#include <string>
#include <string_view>

namespace embed_tool {

// Replaces every occurrence of `token` (non-empty) in `text` by `value`,
// left to right, without overlaps and without rescanning inserted text.
std::string ReplaceAll(std::string_view text, std::string_view token,
                       std::string_view value);

}  // namespace embed_tool

#endif  // TOOLS_EMBED_REPLACE_ALL_H_
