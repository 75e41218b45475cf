#include "shellkit/gtk/monitors.h"

#include "shellkit/gtk/gobject_ptr.h"

namespace shellkit::gtk {

Monitor ToMonitor(GdkMonitor* monitor) {
  GdkRectangle geometry{};
  gdk_monitor_get_geometry(monitor, &geometry);
  const char* name = gdk_monitor_get_connector(monitor);
  if (name == nullptr) name = gdk_monitor_get_model(monitor);
  return Monitor{.name = name != nullptr ? name : "",
                 .x = geometry.x,
                 .y = geometry.y,
                 .width = geometry.width,
                 .height = geometry.height,
                 .scale_factor = static_cast<double>(
                     gdk_monitor_get_scale_factor(monitor))};
}

std::vector<Monitor> DisplayMonitors() {
  std::vector<Monitor> monitors;
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return monitors;
  GListModel* list = gdk_display_get_monitors(display);
  for (guint i = 0; i < g_list_model_get_n_items(list); ++i) {
    GObjectPtr<GdkMonitor> monitor = GObjectPtr<GdkMonitor>::Adopt(
        GDK_MONITOR(g_list_model_get_item(list, i)));
    monitors.push_back(ToMonitor(monitor.get()));
  }
  return monitors;
}

}  // namespace shellkit::gtk
