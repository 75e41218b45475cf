// A URL parser and serialiser following the WHATWG URL Standard.
#ifndef SHELLKIT_URL_URL_H_
#define SHELLKIT_URL_URL_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shellkit {

namespace url_internal {
class UrlParser;
}  // namespace url_internal

// A parsed absolute URL. Instances are immutable values; the accessors return
// the same texts as the like-named attributes of the web platform's URL
// object.
//
//   std::string error;
//   std::optional<Url> url = Url::Parse("https://Example.com/a/../b", nullptr,
//                                       &error);
//   // url->href() == "https://example.com/b"
class Url {
 public:
  // Parses `input` (UTF-8; invalid sequences count as U+FFFD) against the
  // optional `base`. On failure returns std::nullopt and, if `error` is
  // given, stores a short human-readable description in it.
  static std::optional<Url> Parse(std::string_view input,
                                  const Url* base = nullptr,
                                  std::string* error = nullptr);

  Url(const Url&) = default;
  Url& operator=(const Url&) = default;
  Url(Url&&) = default;
  Url& operator=(Url&&) = default;

  std::string href() const;
  // "scheme://host[:port]" for http(s), ws(s) and ftp; "null" (an opaque
  // origin) for every other scheme. For "blob:" it is the origin of the
  // inner http(s) URL.
  std::string origin() const;
  std::string protocol() const;  // "https:"
  std::string scheme() const;    // "https"
  std::string username() const;
  std::string password() const;
  std::string host() const;      // hostname plus ":port" when a port is set
  std::string hostname() const;  // lower-case, punycode for domains
  std::string port() const;      // "" when default or absent
  std::string pathname() const;
  std::string search() const;  // "" or "?query"
  std::string hash() const;    // "" or "#fragment"

  bool has_credentials() const;
  bool is_special() const;

  // The port as a number, if one differing from the scheme's default is set.
  std::optional<uint16_t> port_number() const { return port_; }

  friend bool operator==(const Url& a, const Url& b) {
    return a.href() == b.href();
  }

 private:
  friend class url_internal::UrlParser;

  Url() = default;

  std::string Path() const;

  std::string scheme_;
  std::string username_;
  std::string password_;
  std::optional<std::string> host_;  // Serialised form.
  std::optional<uint16_t> port_;
  bool has_opaque_path_ = false;
  std::string opaque_path_;
  std::vector<std::string> path_;
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;
};

// The default port of a special scheme ("http" -> 80), if it has one.
std::optional<uint16_t> DefaultPortForScheme(std::string_view scheme);

// Whether `scheme` is one of ftp, file, http, https, ws, wss.
bool IsSpecialScheme(std::string_view scheme);

}  // namespace shellkit

#endif  // SHELLKIT_URL_URL_H_
