#ifndef SHELLKIT_GTK_DROP_TARGET_H_
#define SHELLKIT_GTK_DROP_TARGET_H_

#include <gtk/gtk.h>

#include "shellkit/core/file_drop.h"

namespace shellkit::gtk {

// Reports files dragged over `window` to `reporter` (which must outlive the
// window's widget) ahead of the web view's own drop handling.
void InstallFileDropTarget(GtkWindow* window, FileDropReporter& reporter);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_DROP_TARGET_H_
