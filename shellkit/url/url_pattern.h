// Address patterns in the constructor-string syntax of the WHATWG URL Pattern
// Standard, reduced to what permission tables need.
#ifndef SHELLKIT_URL_URL_PATTERN_H_
#define SHELLKIT_URL_URL_PATTERN_H_

#include <optional>
#include <string>
#include <string_view>

#include "shellkit/url/url.h"

namespace shellkit {

// A pattern such as "https://*.orvane.com/*", matched against parsed URLs.
//
// Supported syntax: "<protocol>://<hostname>[:<port>]<pathname>", where each
// part is literal text with optional "*" wildcards. As in URL Pattern, "*"
// matches any run of characters within its component ("." and "/"
// included), so "https://*.orvane.com/*" matches "a.orvane.com" and
// "a.b.orvane.com" but neither "orvane.com" nor "evilorvane.com".
// Everything else of URL Pattern (named groups ":id", regular-expression
// groups "(...)", "{...}" groups, the modifiers "?" and "+", escapes, user
// information, search and hash parts) is rejected by Parse() rather than
// guessed at.
//
// Decisions on what the pattern text leaves open:
// - The query and the fragment of a URL are never looked at.
// - A pattern naming no port matches only URLs on the scheme's default port
//   (for "https": no port or ":443"), as URL Pattern's constructor-string
//   parsing does for a string with a host and no port. An explicit port in
//   the pattern matches that port; the scheme's default port written out is
//   the same as naming none.
// - A URL carrying user information (a username or a password) never
//   matches, whatever the pattern.
// - The protocol and hostname literals are canonicalised as the URL parser
//   does (lower case; punycode for international names), and the URL's
//   parsed, normalised hostname is compared with them. Literal pathname text
//   is percent-encoded like a URL path and compared case-sensitively.
class UrlPattern {
 public:
  static std::optional<UrlPattern> Parse(std::string_view pattern);

  bool Matches(const Url& url) const;

  // Canonical component patterns, e.g. "https", "*.orvane.com", "", "/*".
  const std::string& protocol() const { return protocol_; }
  const std::string& hostname() const { return hostname_; }
  const std::string& port() const { return port_; }
  const std::string& pathname() const { return pathname_; }

 private:
  UrlPattern() = default;

  std::string protocol_;
  std::string hostname_;
  std::string port_;
  std::string pathname_;
};

}  // namespace shellkit

#endif  // SHELLKIT_URL_URL_PATTERN_H_
