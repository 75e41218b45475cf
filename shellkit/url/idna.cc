/*
 * Converts domain names to ASCII, with a quick path that avoids ICU. Plain ASCII names are
 * lower-cased directly; names with other bytes or an "xn--" label go to one shared ICU object. For
 * example, "bücher.de" becomes "xn--bcher-kva.de".
 */
#include "shellkit/url/idna.h"

#include <unicode/uidna.h>

#include <cstdint>
#include <memory>

namespace shellkit::url_internal {
namespace {

struct UidnaCloser {
  void operator()(UIDNA* idna) const { uidna_close(idna); }
};
using UidnaPtr = std::unique_ptr<UIDNA, UidnaCloser>;

// ICU's UTS #46 object is immutable after creation and its conversion
// functions are safe to call from several threads at once.
const UIDNA* Uts46() {
  // Initialised once, even with several threads calling. A failed open is remembered as null, and
  // DomainToAscii then fails for names that need ICU.
  static const UidnaPtr idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    UidnaPtr created(uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                                         UIDNA_NONTRANSITIONAL_TO_ASCII |
                                         UIDNA_NONTRANSITIONAL_TO_UNICODE,
                                     &status));
    return U_SUCCESS(status) ? std::move(created) : nullptr;
  }();
  return idna.get();
}

// ICU always checks hyphens and DNS lengths; the URL Standard turns both off,
// so those findings are not failures here.
constexpr uint32_t kIgnoredErrors =
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
    UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
    UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Finds "xn--" in either case at the start of a label. Such labels are ASCII already but still
// need ICU to validate the encoded text. In "a.XN--b" the first label ends at 1, so the second
// starts at 2 and matches.
bool HasPunycodeLabel(std::string_view domain) {
  size_t start = 0;
  while (start <= domain.size()) {
    size_t end = domain.find('.', start);
    if (end == std::string_view::npos) end = domain.size();
    std::string_view label = domain.substr(start, end - start);
    if (label.size() >= 4 && (label[0] == 'x' || label[0] == 'X') &&
        (label[1] == 'n' || label[1] == 'N') && label[2] == '-' &&
        label[3] == '-') {
      return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

std::optional<std::string> DomainToAscii(std::string_view domain) {
  // For plain ASCII without punycode labels UTS #46 only lower-cases.
  if (IsAscii(domain) && !HasPunycodeLabel(domain)) {
    std::string lowered(domain);
    for (char& c : lowered) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
  }
  const UIDNA* idna = Uts46();
  if (idna == nullptr) return std::nullopt;
  // A first guess that usually fits: a 10-byte domain gets 104 bytes.
  std::string out(domain.size() * 4 + 64, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const int32_t length = uidna_nameToASCII_UTF8(
        idna, domain.data(), static_cast<int32_t>(domain.size()), out.data(),
        static_cast<int32_t>(out.size()), &info, &status);
    // On overflow ICU returns the length it needs, so one retry is enough. The extra byte leaves
    // room for the terminating NUL.
    if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
      out.resize(static_cast<size_t>(length) + 1);
      continue;
    }
    // ICU reports API failures in status but invalid names in info.errors, with status still
    // successful, so both need testing.
    if (U_FAILURE(status) || (info.errors & ~kIgnoredErrors) != 0) {
      return std::nullopt;
    }
    // Cuts off the unused buffer, which would otherwise stay in the result as NUL bytes.
    out.resize(static_cast<size_t>(length));
    return out;
  }
  return std::nullopt;
}

}  // namespace shellkit::url_internal
