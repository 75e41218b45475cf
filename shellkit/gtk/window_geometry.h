#ifndef SHELLKIT_GTK_WINDOW_GEOMETRY_H_
#define SHELLKIT_GTK_WINDOW_GEOMETRY_H_

#include <gtk/gtk.h>

#include <optional>

#include "shellkit/core/host.h"

namespace shellkit::gtk {

// What GTK's own decorations add to a window's content: the height of the
// client-side title bar GTK draws where the compositor asks for client-side
// decorations (Wayland); nothing where the window manager draws the frame.
// A GtkWindow's default size counts that title bar, so the inner size a
// window shows is its default size less this. Realizes `window` (GTK makes
// its title bar then).
WebviewWindow::Size DecorationSize(GtkWindow* window);

// The work area (the monitor without panels and docks) of the monitor a new
// window opens on: on X11 the primary monitor's work area, elsewhere the
// first monitor's whole area (Wayland tells clients no work area); nullopt
// without monitors.
std::optional<WebviewWindow::Size> NewWindowWorkArea(GtkWindow* window);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_WINDOW_GEOMETRY_H_
