// IPv4 and IPv6 host addresses: parsing and serialisation.
#ifndef SHELLKIT_URL_IP_ADDRESS_H_
#define SHELLKIT_URL_IP_ADDRESS_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shellkit::url_internal {

using Ipv6Address = std::array<uint16_t, 8>;

// Whether an ASCII domain's last label is a number ("1", "0x1f"), which makes
// the whole domain an IPv4 address (or a failure).
bool EndsInNumber(std::string_view domain);

// Parses "1.2.3.4" and its shorter, octal and hexadecimal forms ("0x7f.1").
// On failure stores a short description in `error`.
std::optional<uint32_t> ParseIpv4(std::string_view input, std::string& error);
std::string SerializeIpv4(uint32_t address);

// Parses the text between the brackets of an IPv6 host.
std::optional<Ipv6Address> ParseIpv6(std::string_view input,
                                     std::string& error);
// "[2001:db8::1]": lower-case, the longest zero run compressed.
std::string SerializeIpv6(const Ipv6Address& address);

}  // namespace shellkit::url_internal

#endif  // SHELLKIT_URL_IP_ADDRESS_H_
