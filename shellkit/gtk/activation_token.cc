#include "shellkit/gtk/activation_token.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/wayland/gdkwayland.h>
#endif

namespace shellkit::gtk {

void TakeActivationToken() {
  const char* token = g_getenv("XDG_ACTIVATION_TOKEN");
  if (token == nullptr) return;
#ifdef GDK_WINDOWING_WAYLAND
  GdkDisplay* display = gdk_display_get_default();
  if (*token != '\0' && g_utf8_validate(token, -1, nullptr) && GDK_IS_WAYLAND_DISPLAY(display)) {
    gdk_wayland_display_set_startup_notification_id(display, token);
  }
#endif
  g_unsetenv("XDG_ACTIVATION_TOKEN");
}

}  // namespace shellkit::gtk
