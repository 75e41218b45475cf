/*
 * Builds a new string, copying the text between matches and inserting the value at each.
 */
#include "replace_all.h"

namespace embed_tool {

std::string ReplaceAll(std::string_view text, std::string_view token,
                       std::string_view value) {
  std::string result;
  std::size_t from = 0;
  for (std::size_t at = text.find(token); at != std::string_view::npos;
       at = text.find(token, from)) {
    result.append(text.substr(from, at - from));
    result.append(value);
    // Resuming after the token needs it non-empty, or the search would not advance.
    from = at + token.size();
  }
  result.append(text.substr(from));
  return result;
}

}  // namespace embed_tool
