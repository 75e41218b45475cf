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

}  // namespace shellkit
