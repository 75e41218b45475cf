#include "shellkit/core/local_origin.h"

#include <optional>

#include "shellkit/url/url.h"

namespace shellkit {

bool IsLocalOriginAddress(std::string_view url) {
  std::optional<Url> parsed = Url::Parse(url);
  return parsed && parsed->scheme() == kLocalScheme &&
         parsed->hostname() == kLocalHost && parsed->port().empty() &&
         !parsed->has_credentials();
}

std::string LocalPageAddress(std::string_view path) {
  if (path.starts_with('/')) path.remove_prefix(1);
  return std::string(kLocalScheme) + "://" + std::string(kLocalHost) + "/" +
         std::string(path);
}

std::string OriginOf(std::string_view href) {
  std::optional<Url> url = Url::Parse(href);
  if (!url) return {};
  return url->scheme() + "://" + url->host();
}

bool IsLocalOrigin(std::string_view origin) {
  return origin == std::string(kLocalScheme) + "://" + std::string(kLocalHost);
}

}  // namespace shellkit
