#ifndef SHELLKIT_CORE_APP_ID_H_
#define SHELLKIT_CORE_APP_ID_H_

#include <string>
#include <string_view>

namespace shellkit {

// The desktop application id derived from a reverse-domain identifier:
// every character other than A-Z, a-z, 0-9 and "_" becomes "_", and an
// element that begins with a digit gets a leading "_"
// ("com.orvane1.orvane-shell.3dshape" -> "com.orvane1.orvane_shell._3dshape").
// The identifier itself is reported unchanged everywhere else.
std::string ApplicationIdFromIdentifier(std::string_view identifier);

// The id this system's desktop knows the application by. Windows: the
// identifier itself, as the AppUserModelID the installer's shortcut carries
// (its rules allow "-" and elements that begin with a digit). Elsewhere:
// ApplicationIdFromIdentifier.
std::string DesktopApplicationId(std::string_view identifier);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_APP_ID_H_
