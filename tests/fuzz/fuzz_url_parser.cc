// Any text given to the URL parser: on success the serialisation is valid
// UTF-8 (indeed ASCII: every other code point is percent-encoded or turned
// into punycode), parsing it again gives the same record, and a special URL's
// host is in its canonical form.
//
// Input: the address, optionally followed by "\n" and a base address.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shellkit/url/url.h"
#include "tests/fuzz/fuzz_checks.h"

namespace shellkit::fuzz {
namespace {

void CheckSameRecord(const Url& a, const Url& b) {
  const std::string href = a.href();
  Check(a.protocol() == b.protocol(), "protocol survives reparsing", href);
  Check(a.username() == b.username(), "username survives reparsing", href);
  Check(a.password() == b.password(), "password survives reparsing", href);
  Check(a.hostname() == b.hostname(), "hostname survives reparsing", href);
  Check(a.port() == b.port(), "port survives reparsing", href);
  Check(a.pathname() == b.pathname(), "pathname survives reparsing", href);
  Check(a.search() == b.search(), "search survives reparsing", href);
  Check(a.hash() == b.hash(), "hash survives reparsing", href);
  Check(a.origin() == b.origin(), "origin survives reparsing", href);
  Check(b.href() == href, "href survives reparsing", href);
}

void CheckCanonicalHost(const Url& url) {
  const std::string hostname = url.hostname();
  if (!url.is_special() || hostname.empty()) return;
  for (char c : hostname) {
    Check(!(c >= 'A' && c <= 'Z'), "special host is lower case", hostname);
  }
  // The host parsed again as the host of the same scheme stays as it is.
  std::optional<Url> again = Url::Parse(url.scheme() + "://" + hostname + "/");
  Check(again.has_value(), "canonical host parses again", hostname);
  Check(again->hostname() == hostname, "canonical host is a fixed point",
        hostname);
}

}  // namespace
}  // namespace shellkit::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace shellkit;
  using namespace shellkit::fuzz;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<Url> base;
  if (std::size_t newline = text.find('\n');
      newline != std::string_view::npos) {
    base = Url::Parse(text.substr(newline + 1));
    text = text.substr(0, newline);
  }
  std::string error;
  std::optional<Url> url = Url::Parse(text, base ? &*base : nullptr, &error);
  if (!url) {
    Check(!error.empty(), "a refusal says why", text);
    return 0;
  }
  const std::string href = url->href();
  Check(IsValidUtf8(href), "href is valid UTF-8", href);
  for (char c : href) {
    Check(static_cast<unsigned char>(c) < 0x80, "href is ASCII", href);
  }
  std::optional<Url> again = Url::Parse(href);
  Check(again.has_value(), "href parses again", href);
  CheckSameRecord(*url, *again);
  CheckCanonicalHost(*url);
  return 0;
}
