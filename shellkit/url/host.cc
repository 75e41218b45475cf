/*
 * Turns the host text of a URL into its serialised form. ParseHost tries the cases in a fixed
 * order: bracketed IPv6, then opaque hosts, then domains, which may turn out to be IPv4. Domains
 * are percent-decoded, converted to ASCII and checked before the IPv4 test.
 */
#include "shellkit/url/host.h"

#include <cstdint>
#include <string>

#include "shellkit/url/idna.h"
#include "shellkit/url/ip_address.h"
#include "shellkit/url/percent_encoding.h"

namespace shellkit::url_internal {
namespace {

bool IsForbiddenHostCodePoint(char c) {
  switch (c) {
    case '\0':
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '#':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
      return true;
    default:
      return false;
  }
}

// The unsigned cast matters where char is signed: a byte such as 0x80 would be negative and pass
// as a control character.
bool IsForbiddenDomainCodePoint(char c) {
  const auto u = static_cast<unsigned char>(c);
  return IsForbiddenHostCodePoint(c) || u <= 0x1F || c == '%' || u == 0x7F;
}

std::optional<std::string> ParseOpaqueHost(std::string_view input,
                                           std::string& error) {
  for (char c : input) {
    // '%' is allowed here, so existing escapes like "a%20b" pass through unchanged. Checking must
    // precede encoding, which would hide a NUL as "%00".
    if (IsForbiddenHostCodePoint(c)) {
      error = "invalid host character";
      return std::nullopt;
    }
  }
  std::string out;
  AppendPercentEncoded(input, EncodeSet::kC0Control, out);
  return out;
}

}  // namespace

std::optional<std::string> ParseHost(std::string_view input, bool is_opaque,
                                     std::string& error) {
  if (!input.empty() && input.front() == '[') {
    if (input.back() != ']' || input.size() < 2) {
      error = "unclosed IPv6 address";
      return std::nullopt;
    }
    const std::optional<Ipv6Address> address =
        ParseIpv6(input.substr(1, input.size() - 2), error);
    if (!address) return std::nullopt;
    return SerializeIpv6(*address);
  }
  if (is_opaque) return ParseOpaqueHost(input, error);

  const std::optional<std::string> ascii = DomainToAscii(PercentDecode(input));
  if (!ascii) {
    error = "invalid international domain name";
    return std::nullopt;
  }
  if (ascii->empty()) {
    error = "empty host";
    return std::nullopt;
  }
  // Checked after decoding, so "a%2Fb" is rejected for the '/' it contains.
  for (char c : *ascii) {
    if (IsForbiddenDomainCodePoint(c)) {
      error = "invalid domain character";
      return std::nullopt;
    }
  }
  if (EndsInNumber(*ascii)) {
    const std::optional<uint32_t> ipv4 = ParseIpv4(*ascii, error);
    if (!ipv4) return std::nullopt;
    return SerializeIpv4(*ipv4);
  }
  return *ascii;
}

}  // namespace shellkit::url_internal
