#ifndef SHELLKIT_GTK_KEY_BINDINGS_H_
#define SHELLKIT_GTK_KEY_BINDINGS_H_

#include <gtk/gtk.h>

#include "shellkit/core/backend.h"

namespace shellkit::gtk {

// Reports the keys of `window` that its page did not take to `events`, which
// decides what they do (reload, full screen) and must outlive the window's
// widget. The web view sends every key to the page first and passes on to
// its window only the keys the page did not take, so a page that handles F5
// itself (preventDefault) keeps it.
void InstallShellKeys(GtkWindow* window, WindowEvents& events);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_KEY_BINDINGS_H_
