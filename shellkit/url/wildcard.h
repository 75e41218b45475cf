// Whole-text wildcard matching for address scopes such as "https://*".
#ifndef SHELLKIT_URL_WILDCARD_H_
#define SHELLKIT_URL_WILDCARD_H_

#include <string_view>

namespace shellkit {

// Returns true when `pattern` matches all of `text`. In `pattern`, "*" stands
// for any run of characters ("/" included, possibly empty) and every other
// character matches itself only, case-sensitively. Runs in O(|pattern| *
// |text|) at worst, whatever the number of stars.
bool WildcardMatch(std::string_view pattern, std::string_view text);

}  // namespace shellkit

#endif  // SHELLKIT_URL_WILDCARD_H_
