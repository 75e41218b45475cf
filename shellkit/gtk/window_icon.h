#ifndef SHELLKIT_GTK_WINDOW_ICON_H_
#define SHELLKIT_GTK_WINDOW_ICON_H_

#include <cstdint>
#include <span>
#include <string>

namespace shellkit::gtk {

// Makes <icon_name> the default window icon. GTK 4 takes window icons by name
// from the icon theme only: an installed application finds its icon there
// (share/icons/hicolor/<size>/apps/<icon_name>.png). Otherwise, as in a run
// from the build tree, the embedded RGBA icon is written as <icon_name>.png
// into a private theme folder in the user's cache
// ($XDG_CACHE_HOME/shellkit-icons/<icon_name>/hicolor/) and that folder is
// added to the theme's search path. Returns false (and the window keeps the
// default icon) when neither works.
bool InstallWindowIcon(std::span<const std::uint8_t> rgba, int size,
                       const std::string& icon_name);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_WINDOW_ICON_H_
