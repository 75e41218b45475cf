#include "shellkit/url/url_pattern.h"

#include <string>

#include "shellkit/url/host.h"
#include "shellkit/url/idna.h"
#include "shellkit/url/percent_encoding.h"
#include "shellkit/url/wildcard.h"

namespace shellkit {
namespace {

// Pattern syntax outside the supported subset, wherever it appears.
bool HasUnsupportedSyntax(std::string_view text) {
  return text.find_first_of("(){}?+\\#@[]") != std::string_view::npos;
}

bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9');
}

char ToLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::optional<std::string> CanonicalProtocol(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string out;
  for (char c : text) {
    if (!IsAsciiAlnum(c) && c != '+' && c != '-' && c != '.' && c != '*') {
      return std::nullopt;
    }
    out += ToLower(c);
  }
  return out;
}

bool IsForbiddenInHostname(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= 0x20 || u == 0x7F || c == '%' || c == '/' || c == ':' ||
         c == '<' || c == '>' || c == '^' || c == '|';
}

// Canonicalises a hostname without stars exactly as the URL parser does (so
// "127.1" becomes "127.0.0.1"), otherwise each literal run between stars
// like a domain.
std::optional<std::string> CanonicalHostname(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.find('*') == std::string_view::npos) {
    std::string error;
    return url_internal::ParseHost(text, /*is_opaque=*/false, error);
  }
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t star = text.find('*', start);
    if (star == std::string_view::npos) star = text.size();
    const std::string_view literal = text.substr(start, star - start);
    if (!literal.empty()) {
      std::optional<std::string> ascii = url_internal::DomainToAscii(literal);
      if (!ascii) return std::nullopt;
      for (char c : *ascii) {
        if (IsForbiddenInHostname(c)) return std::nullopt;
      }
      out += *ascii;
    }
    if (star < text.size()) out += '*';
    start = star + 1;
  }
  return out;
}

std::optional<std::string> CanonicalPort(std::string_view text,
                                         std::string_view protocol) {
  if (text == "*") return std::string(text);
  if (text.size() > 5) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > 65535) return std::nullopt;
  if (text.empty() || DefaultPortForScheme(protocol) == value) return "";
  return std::to_string(value);
}

std::optional<std::string> CanonicalPathname(std::string_view text) {
  if (text.empty() || text.front() != '/' ||
      text.find(':') != std::string_view::npos) {
    return std::nullopt;
  }
  std::string out;
  url_internal::AppendPercentEncoded(text, url_internal::EncodeSet::kPath, out);
  return out;
}

}  // namespace

std::optional<UrlPattern> UrlPattern::Parse(std::string_view pattern) {
  if (HasUnsupportedSyntax(pattern)) return std::nullopt;
  const size_t scheme_end = pattern.find("://");
  if (scheme_end == std::string_view::npos) return std::nullopt;
  std::string_view rest = pattern.substr(scheme_end + 3);
  const size_t path_start = rest.find('/');
  if (path_start == std::string_view::npos) return std::nullopt;
  const std::string_view authority = rest.substr(0, path_start);
  const size_t colon = authority.find(':');
  const std::string_view host_text = authority.substr(0, colon);
  const std::string_view port_text = colon == std::string_view::npos
                                         ? std::string_view()
                                         : authority.substr(colon + 1);
  if (colon != std::string_view::npos && port_text.empty()) {
    return std::nullopt;
  }

  std::optional<std::string> protocol =
      CanonicalProtocol(pattern.substr(0, scheme_end));
  if (!protocol) return std::nullopt;
  std::optional<std::string> hostname = CanonicalHostname(host_text);
  std::optional<std::string> port = CanonicalPort(port_text, *protocol);
  std::optional<std::string> pathname =
      CanonicalPathname(rest.substr(path_start));
  if (!hostname || !port || !pathname) return std::nullopt;

  UrlPattern result;
  result.protocol_ = std::move(*protocol);
  result.hostname_ = std::move(*hostname);
  result.port_ = std::move(*port);
  result.pathname_ = std::move(*pathname);
  return result;
}

bool UrlPattern::Matches(const Url& url) const {
  return !url.has_credentials() && WildcardMatch(protocol_, url.scheme()) &&
         WildcardMatch(hostname_, url.hostname()) &&
         WildcardMatch(port_, url.port()) &&
         WildcardMatch(pathname_, url.pathname());
}

}  // namespace shellkit
