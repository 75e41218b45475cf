#ifndef SHELLKIT_GTK_PINCH_ZOOM_H_
#define SHELLKIT_GTK_PINCH_ZOOM_H_

#include <gtk/gtk.h>

namespace shellkit::gtk {

// Keeps touchpad and touchscreen pinches from magnifying the page: the
// engine's only built-in zoom.
void BlockPinchZoom(GtkWindow* window);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_PINCH_ZOOM_H_
