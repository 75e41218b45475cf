/*
 * Measures space for sizing windows: how much height the title bar takes, and how much of a
 * monitor a window can fill. Neither function keeps state; both read GTK and GDK live, so results
 * hold for the moment of the call.
 */
#include "shellkit/gtk/window_geometry.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

#include "shellkit/gtk/gobject_ptr.h"

namespace shellkit::gtk {

WebviewWindow::Size DecorationSize(GtkWindow* window) {
  GtkWidget* widget = GTK_WIDGET(window);
  gtk_widget_realize(widget);
  int width = 0;
  int default_height = 0;  // GTK 4.8 takes no null here.
  gtk_window_get_default_size(window, &width, &default_height);
  GtkWidget* content = gtk_window_get_child(window);
  int height = 0;
  // The window's children besides its content are its title bar.
  for (GtkWidget* child = gtk_widget_get_first_child(widget); child != nullptr;
       child = gtk_widget_get_next_sibling(child)) {
    if (child == content || !gtk_widget_get_visible(child)) continue;
    int natural = 0;
    // Title bar height can depend on width, so the default width is passed as the constraint; -1
    // means unconstrained, for a window with no default width set.
    gtk_widget_measure(child, GTK_ORIENTATION_VERTICAL, width > 0 ? width : -1, nullptr,
                       &natural, nullptr, nullptr);
    height += natural;
  }
  return {.width = 0, .height = height};
}

std::optional<WebviewWindow::Size> NewWindowWorkArea(GtkWindow* window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkRectangle area{};
#ifdef GDK_WINDOWING_X11
  if (GDK_IS_X11_DISPLAY(display)) {
    GdkMonitor* primary = gdk_x11_display_get_primary_monitor(display);
    // X11 may have no primary monitor; control then falls through to the first-monitor path below.
    if (primary != nullptr) {
      gdk_x11_monitor_get_workarea(primary, &area);
      return WebviewWindow::Size{.width = area.width, .height = area.height};
    }
  }
#endif
  GListModel* monitors = gdk_display_get_monitors(display);
  if (g_list_model_get_n_items(monitors) == 0) return std::nullopt;
  // g_list_model_get_item returns a reference the caller owns, so it needs an owner here; the X11
  // primary monitor above is borrowed.
  GObjectPtr<GdkMonitor> first =
      GObjectPtr<GdkMonitor>::Adopt(GDK_MONITOR(g_list_model_get_item(monitors, 0)));
  gdk_monitor_get_geometry(first.get(), &area);
  return WebviewWindow::Size{.width = area.width, .height = area.height};
}

}  // namespace shellkit::gtk
