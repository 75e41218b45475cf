#ifndef SHELLKIT_GTK_KEY_BINDINGS_H_
#define SHELLKIT_GTK_KEY_BINDINGS_H_

#include <gtk/gtk.h>
#include <webkit/webkit.h>

namespace shellkit::gtk {

// Reload and full-screen keys (ShellKeyActionFor) on `window`, which shows
// `view`. The web view sends every key to the page first and passes on to
// its window only the keys the page did not take, so a page that handles
// F5 itself (preventDefault) keeps it.
void InstallShellKeys(GtkWindow* window, WebKitWebView* view);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_KEY_BINDINGS_H_
