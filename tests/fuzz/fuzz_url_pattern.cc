// Any text as an address pattern and any text as an address: parsing and
// matching never crash, and a pattern that parsed matches its own examples.
//
// A pattern's own example is the address its canonical parts spell when
// every "*" is filled with the same plain text ("x", "7" for the port, or
// nothing): when the URL parser keeps that address's protocol, hostname,
// port and pathname exactly as spelt, the pattern must match it.
//
// Input: the pattern, optionally followed by "\n" and an address.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shellkit/url/url.h"
#include "shellkit/url/url_pattern.h"
#include "tests/fuzz/fuzz_checks.h"

namespace shellkit::fuzz {
namespace {

std::string Fill(std::string_view part, std::string_view filler) {
  std::string out;
  for (char c : part) {
    if (c == '*') {
      out += filler;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

void CheckOwnExample(const UrlPattern& pattern, std::string_view filler,
                     std::string_view port_filler) {
  const std::string protocol = Fill(pattern.protocol(), filler);
  const std::string hostname = Fill(pattern.hostname(), filler);
  const std::string port = Fill(pattern.port(), port_filler);
  const std::string pathname = Fill(pattern.pathname(), filler);
  const std::string example =
      protocol + "://" + hostname + (port.empty() ? "" : ":" + port) + pathname;
  std::optional<Url> url = Url::Parse(example);
  if (!url) return;
  if (url->scheme() != protocol || url->hostname() != hostname ||
      url->port() != port || url->pathname() != pathname) {
    return;
  }
  Check(pattern.Matches(*url), "a pattern matches its own example", example);
}

}  // namespace
}  // namespace shellkit::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace shellkit;
  using namespace shellkit::fuzz;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string_view address;
  if (std::size_t newline = text.find('\n');
      newline != std::string_view::npos) {
    address = text.substr(newline + 1);
    text = text.substr(0, newline);
  }
  std::optional<UrlPattern> pattern = UrlPattern::Parse(text);
  std::optional<Url> url = Url::Parse(address);
  if (!pattern) return 0;
  if (url) pattern->Matches(*url);
  for (std::string_view filler : {"x", "", "a.b", "-"}) {
    CheckOwnExample(*pattern, filler, "7");
    CheckOwnExample(*pattern, filler, "");
  }
  return 0;
}
