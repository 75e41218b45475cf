#ifndef SHELLKIT_GTK_MONITORS_H_
#define SHELLKIT_GTK_MONITORS_H_

#include <gdk/gdk.h>

#include <vector>

#include "shellkit/core/host.h"

namespace shellkit::gtk {

// A GDK monitor in GDK's logical pixels; named by its connector ("HDMI-1"),
// else by its model.
Monitor ToMonitor(GdkMonitor* monitor);

// The default display's monitors in GDK's order. GTK 4 has no notion of a
// primary monitor, so the first one listed stands for it.
std::vector<Monitor> DisplayMonitors();

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_MONITORS_H_
