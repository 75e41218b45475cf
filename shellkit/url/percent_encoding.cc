/*
 * Escapes bytes as "%XX" and turns such escapes back into bytes. InEncodeSet decides per byte
 * which ones AppendPercentEncoded escapes, depending on the URL part being written. Since '%' is
 * in none of the sets, text that already holds escapes is not encoded twice.
 */
#include "shellkit/url/percent_encoding.h"

namespace shellkit::url_internal {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The larger sets build on smaller ones by recursion. kFragment and kQuery are separate lists: the
// first has '`' but not '#', the second the reverse.
bool InEncodeSet(unsigned char c, EncodeSet set) {
  if (c < 0x20 || c > 0x7E) return true;
  switch (set) {
    case EncodeSet::kC0Control:
      return false;
    case EncodeSet::kFragment:
      return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
    case EncodeSet::kQuery:
      return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
    case EncodeSet::kSpecialQuery:
      return InEncodeSet(c, EncodeSet::kQuery) || c == '\'';
    case EncodeSet::kPath:
      return InEncodeSet(c, EncodeSet::kQuery) || c == '?' || c == '`' ||
             c == '{' || c == '}';
    case EncodeSet::kUserinfo:
      return InEncodeSet(c, EncodeSet::kPath) || c == '/' || c == ':' ||
             c == ';' || c == '=' || c == '@' || (c >= '[' && c <= '^') ||
             c == '|';
  }
  return true;
}

void AppendPercentEncoded(std::string_view input, EncodeSet set,
                          std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char ch : input) {
    // Unsigned, so the shift below gives a valid index: 0xE9 becomes "%E9".
    const auto c = static_cast<unsigned char>(ch);
    if (InEncodeSet(c, set)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
}

std::string PercentDecode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (size_t i = 0; i < input.size(); ++i) {
    // Incomplete or non-hex escapes are copied as they are. Decoded output is not scanned again,
    // so "%2541" gives "%41".
    if (input[i] == '%' && i + 2 < input.size() &&
        HexValue(input[i + 1]) >= 0 && HexValue(input[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(input[i + 1]) * 16 +
                               HexValue(input[i + 2]));
      i += 2;
    } else {
      out += input[i];
    }
  }
  return out;
}

}  // namespace shellkit::url_internal
