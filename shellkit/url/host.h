// Host parsing and serialisation: domains, IPv4, IPv6 and opaque hosts.
#ifndef SHELLKIT_URL_HOST_H_
#define SHELLKIT_URL_HOST_H_

#include <optional>
#include <string>
#include <string_view>

namespace shellkit::url_internal {

// Parses the host part of a URL and returns its serialised form: a lower-case
// ASCII domain, dotted-decimal IPv4, bracketed compressed IPv6 or, when
// `is_opaque` (non-special schemes), a percent-encoded opaque host. On failure
// returns nullopt and stores a short description in `error`.
std::optional<std::string> ParseHost(std::string_view input, bool is_opaque,
                                     std::string& error);

}  // namespace shellkit::url_internal

#endif  // SHELLKIT_URL_HOST_H_
