#include "shellkit/win/navigation_rules.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "shellkit/win/wide_text.h"

namespace shellkit::win {
namespace {

// The address's scheme, lower-cased; empty when it has none.
std::string SchemeOf(std::string_view address) {
  std::size_t colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme(address.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

}  // namespace

bool RefuseFileNavigation(ICoreWebView2NavigationStartingEventArgs* args) {
  std::string uri = ReadCoTaskText([args](LPWSTR* out) { return args->get_Uri(out); });
  if (SchemeOf(uri) != "file") return false;
  args->put_Cancel(TRUE);
  return true;
}

std::optional<std::string> KeepNewWindowInWindow(ICoreWebView2NewWindowRequestedEventArgs* args) {
  // Handled without a new window: the page's window.open returns null.
  args->put_Handled(TRUE);
  std::string uri = ReadCoTaskText([args](LPWSTR* out) { return args->get_Uri(out); });
  std::string scheme = SchemeOf(uri);
  if (scheme != "http" && scheme != "https") return std::nullopt;
  return uri;
}

}  // namespace shellkit::win
