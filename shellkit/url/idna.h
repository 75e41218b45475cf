// Domain-to-ASCII conversion (UTS #46) backed by ICU.
#ifndef SHELLKIT_URL_IDNA_H_
#define SHELLKIT_URL_IDNA_H_

#include <optional>
#include <string>
#include <string_view>

namespace shellkit::url_internal {

// Maps a UTF-8 domain to its lower-case ASCII (punycode) form with the flags
// the URL Standard uses: CheckHyphens=false, CheckBidi=true,
// CheckJoiners=true, UseSTD3ASCIIRules=false, Transitional_Processing=false,
// VerifyDnsLength=false. Returns nullopt when the domain is not valid.
// The result may be empty or hold characters a host may not contain; the
// host parser checks for both.
std::optional<std::string> DomainToAscii(std::string_view domain);

}  // namespace shellkit::url_internal

#endif  // SHELLKIT_URL_IDNA_H_
