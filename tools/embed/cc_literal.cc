/*
 * Turns raw bytes into C++ source text, either as quoted literals or as a hexadecimal list. Both
 * literal writers pass each byte through the same escaper; the list writer formats bytes itself.
 */
#include "cc_literal.h"

#include <cstdio>

namespace embed_tool {
namespace {

constexpr std::size_t kLineWidth = 72;

void AppendEscaped(unsigned char byte, std::string& out) {
  if (byte == '"' || byte == '\\' || byte == '?') {  // '?': no trigraphs
    out += '\\';
    out += static_cast<char>(byte);
  } else if (byte >= 0x20 && byte < 0x7f) {
    out += static_cast<char>(byte);
  } else if (byte == '\n') {
    out += "\\n";
  } else {
    // Three octal digits end the escape, so a following digit stays separate: byte 1 then '2'
    // gives \0012. The buffer holds four characters and the terminator.
    char octal[5];
    std::snprintf(octal, sizeof(octal), "\\%03o", byte);
    out += octal;
  }
}

}  // namespace

std::string StringLiteral(std::string_view bytes, std::string_view indent) {
  std::string out;
  std::string line;
  auto flush = [&] {
    out.append(indent).append("\"").append(line).append("\"\n");
    line.clear();
  };
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    AppendEscaped(byte, line);
    // Tested after appending, so no escape is split; a line can reach 75 characters (71 plus a
    // four-character escape).
    if (byte == '\n' || line.size() >= kLineWidth) flush();
  }
  // Empty input still yields one empty literal.
  if (!line.empty() || out.empty()) flush();
  out.pop_back();  // the caller ends the statement
  return out;
}

std::string ByteList(std::string_view bytes, std::string_view indent) {
  std::string out;
  char hex[8];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) out.append(i == 0 ? "" : "\n").append(indent);
    std::snprintf(hex, sizeof(hex), "0x%02x,",
                  static_cast<unsigned char>(bytes[i]));
    out.append(hex).append(i % 16 == 15 ? "" : " ");
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string ShortLiteral(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) AppendEscaped(static_cast<unsigned char>(c), out);
  return out + "\"";
}

}  // namespace embed_tool
