#ifndef TOOLS_EMBED_CC_LITERAL_H_
#define TOOLS_EMBED_CC_LITERAL_H_

#include <string>
#include <string_view>

namespace embed_tool {

// `bytes` as C++ source: one or more adjacent narrow string literals, one
// per line, each line indented by `indent`. Printable ASCII stays readable;
// every other byte becomes a three-digit octal escape, so the literal means
// exactly these bytes whatever the compiler's source character set.
std::string StringLiteral(std::string_view bytes, std::string_view indent);

// `bytes` as a comma-separated list of hexadecimal integers, 16 a line.
std::string ByteList(std::string_view bytes, std::string_view indent);

// `text` as one C++ string literal (for short texts such as paths).
std::string ShortLiteral(std::string_view text);

}  // namespace embed_tool

#endif  // TOOLS_EMBED_CC_LITERAL_H_
