#ifndef SHELLKIT_GTK_WINDOW_ICON_H_
#define SHELLKIT_GTK_WINDOW_ICON_H_

#include <cstdint>
#include <span>
#include <string>

namespace shellkit::gtk {

// GTK 4 takes window icons by name from the icon theme only, so the embedded
// RGBA icon is written as <icon_name>.png into a private theme folder in the
// user's cache and that folder is added to the theme's search path. Returns
// false (and the window keeps the default icon) when that cannot be done.
bool InstallWindowIcon(std::span<const std::uint8_t> rgba, int size,
                       const std::string& icon_name);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_WINDOW_ICON_H_
