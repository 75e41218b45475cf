// Percent-encoding and -decoding as used by the URL parser.
#ifndef SHELLKIT_URL_PERCENT_ENCODING_H_
#define SHELLKIT_URL_PERCENT_ENCODING_H_

#include <string>
#include <string_view>

namespace shellkit::url_internal {

// The nested encode sets of the URL Standard; each one contains the previous.
enum class EncodeSet {
  kC0Control,     // C0 controls and every byte above 0x7E.
  kFragment,      // + space " < > `
  kQuery,         // C0 + space " # < >
  kSpecialQuery,  // query + '
  kPath,          // query + ? ` { }
  kUserinfo,      // path + / : ; = @ [ \ ] ^ |
};

bool InEncodeSet(unsigned char c, EncodeSet set);

// Appends `input` (UTF-8) to `out`, percent-encoding every byte in `set`.
void AppendPercentEncoded(std::string_view input, EncodeSet set,
                          std::string& out);

// Replaces each "%XX" (two hex digits) by its byte; other text is kept.
std::string PercentDecode(std::string_view input);

}  // namespace shellkit::url_internal

#endif  // SHELLKIT_URL_PERCENT_ENCODING_H_
