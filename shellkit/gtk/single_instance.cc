#include "shellkit/gtk/single_instance.h"

#include "shellkit/gtk/gobject_ptr.h"

namespace shellkit::gtk {

bool HandOverToRunningInstance(GApplication* app) {
  GErrorPtr error;
  if (!g_application_register(app, nullptr, error.Out())) {
    g_printerr("[shellkit] cannot check for a running instance (%s); starting anyway\n",
               error->message);
    return false;
  }
  if (!g_application_get_is_remote(app)) return false;
  // The running instance hears "activate" and presents its window.
  g_application_activate(app);
  if (GDBusConnection* bus = g_application_get_dbus_connection(app)) {
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  }
  g_printerr(
      "[shellkit] the program is already running: its window was brought to the front; "
      "the settings (environment variables) of this start were not applied\n");
  return true;
}

}  // namespace shellkit::gtk
