/*
 * Reads a parsed URL back out, whole or by component. The accessors build strings from the stored
 * parts and change nothing. href() and origin() both rely on host(), which adds the port when one
 * is stored.
 */
#include "shellkit/url/url.h"

#include <string>

namespace shellkit {

std::optional<uint16_t> DefaultPortForScheme(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

bool IsSpecialScheme(std::string_view scheme) {
  // "file" is special but has no default port, so it needs its own test.
  return scheme == "file" || DefaultPortForScheme(scheme).has_value();
}

// Each segment brings its own slash: an empty list gives "", and one empty segment gives "/".
std::string Url::Path() const {
  if (has_opaque_path_) return opaque_path_;
  std::string out;
  for (const std::string& segment : path_) {
    out += '/';
    out += segment;
  }
  return out;
}

std::string Url::href() const {
  std::string out = scheme_ + ":";
  if (host_) {
    out += "//";
    if (has_credentials()) {
      out += username_;
      // A password without a username still gives ":secret@".
      if (!password_.empty()) out += ":" + password_;
      out += '@';
    }
    out += host();
  } else if (!has_opaque_path_ && path_.size() > 1 && path_[0].empty()) {
    // Keeps "web+demo:/.//not-a-host/" from reading back as a host.
    out += "/.";
  }
  out += Path();
  // A present but empty query keeps its "?" here, whereas search() returns "" for it; fragments
  // and hash() behave likewise.
  if (query_) out += "?" + *query_;
  if (fragment_) out += "#" + *fragment_;
  return out;
}

std::string Url::origin() const {
  if (scheme_ == "blob") {
    // A blob URL carries another URL as its path and takes that one's origin. Accepting just http
    // and https inside means the recursion goes one level deep.
    const std::optional<Url> inner = Parse(Path());
    if (inner && (inner->scheme_ == "http" || inner->scheme_ == "https")) {
      return inner->origin();
    }
    return "null";
  }
  if (scheme_ == "http" || scheme_ == "https" || scheme_ == "ws" ||
      scheme_ == "wss" || scheme_ == "ftp") {
    return scheme_ + "://" + host();
  }
  return "null";
}

std::string Url::protocol() const { return scheme_ + ":"; }
std::string Url::scheme() const { return scheme_; }
std::string Url::username() const { return username_; }
std::string Url::password() const { return password_; }

std::string Url::host() const {
  if (!host_) return "";
  if (!port_) return *host_;
  return *host_ + ":" + std::to_string(*port_);
}

std::string Url::hostname() const { return host_.value_or(""); }

std::string Url::port() const { return port_ ? std::to_string(*port_) : ""; }

std::string Url::pathname() const { return Path(); }

std::string Url::search() const {
  return query_ && !query_->empty() ? "?" + *query_ : "";
}

std::string Url::hash() const {
  return fragment_ && !fragment_->empty() ? "#" + *fragment_ : "";
}

bool Url::has_credentials() const {
  return !username_.empty() || !password_.empty();
}

bool Url::is_special() const { return IsSpecialScheme(scheme_); }

}  // namespace shellkit
