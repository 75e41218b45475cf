// What GtkWebviewWindow tells about its window, and the few changes to it
// that built-in commands make.
#include "shellkit/gtk/monitors.h"
#include "shellkit/gtk/webview_window.h"

namespace shellkit::gtk {

// GTK returns null for a window without a title, and building a std::string from null is
// undefined, so both that and a null window_ become an empty string.
std::string GtkWebviewWindow::title() const {
  const char* title = window_ != nullptr ? gtk_window_get_title(window_) : nullptr;
  return title != nullptr ? title : "";
}

// Measures the web view, not the window, so a title bar is left out. Sizes are in GTK's logical
// pixels and stay 0 until the view has been laid out.
WebviewWindow::Size GtkWebviewWindow::inner_size() const {
  if (view_ == nullptr) return {};
  return {gtk_widget_get_width(GTK_WIDGET(view_)), gtk_widget_get_height(GTK_WIDGET(view_))};
}

WebviewWindow::Size GtkWebviewWindow::outer_size() const {
  if (window_ == nullptr) return {};
  return {gtk_widget_get_width(widget()), gtk_widget_get_height(widget())};
}

// GTK 4 does not tell where a window sits on the screen.
WebviewWindow::Position GtkWebviewWindow::inner_position() const { return {}; }
WebviewWindow::Position GtkWebviewWindow::outer_position() const { return {}; }

// GTK reports this scale as an int, so a fractional monitor scale does not appear here.
double GtkWebviewWindow::scale_factor() const {
  return window_ != nullptr ? gtk_widget_get_scale_factor(widget()) : 1.0;
}

bool GtkWebviewWindow::is_maximized() const {
  return window_ != nullptr && gtk_window_is_maximized(window_);
}

// GtkWindow has no getter for this, so the state comes from the window's surface. The surface
// exists only while the window is realized; before that the answer is false.
bool GtkWebviewWindow::is_minimized() const {
  if (window_ == nullptr) return false;
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window_));
  return surface != nullptr && GDK_IS_TOPLEVEL(surface) &&
         (gdk_toplevel_get_state(GDK_TOPLEVEL(surface)) & GDK_TOPLEVEL_STATE_MINIMIZED);
}

bool GtkWebviewWindow::is_fullscreen() const {
  return window_ != nullptr && gtk_window_is_fullscreen(window_);
}

bool GtkWebviewWindow::is_focused() const {
  return window_ != nullptr && gtk_window_is_active(window_);
}

// Reads the widget's own visible flag, so a minimized or covered window still counts as visible.
bool GtkWebviewWindow::is_visible() const {
  return window_ != nullptr && gtk_widget_get_visible(widget());
}

bool GtkWebviewWindow::is_decorated() const {
  return window_ != nullptr && gtk_window_get_decorated(window_);
}

bool GtkWebviewWindow::is_resizable() const {
  return window_ != nullptr && gtk_window_get_resizable(window_);
}

// GTK's "deletable" is about offering a close button; it does not stop the program from closing
// the window.
bool GtkWebviewWindow::is_closable() const {
  return window_ != nullptr && gtk_window_get_deletable(window_);
}

bool GtkWebviewWindow::is_enabled() const {
  return window_ != nullptr && gtk_widget_get_sensitive(widget());
}

// Reads a setting shared by the whole application, so every window gives the same answer. It is
// the stated preference for dark, not a look at the colours drawn.
std::string GtkWebviewWindow::theme() const {
  gboolean dark = FALSE;
  // g_object_get writes a gboolean, which is an int, so a C++ bool here would be overrun. The null
  // ends the argument list.
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
  return dark ? "dark" : "light";
}

// Needs a realized window, since GDK finds the monitor from the surface. The monitor pointer is
// borrowed, so it is converted at once and not released.
std::optional<Monitor> GtkWebviewWindow::current_monitor() const {
  if (window_ == nullptr) return std::nullopt;
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window_));
  if (surface == nullptr) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_monitor_at_surface(gtk_widget_get_display(widget()),
                                                           surface);
  if (monitor == nullptr) return std::nullopt;
  return ToMonitor(monitor);
}

// Maximizing is a request to the window system, so is_maximized() may keep its old answer for a
// moment after this returns.
void GtkWebviewWindow::ToggleMaximize() {
  if (window_ == nullptr) return;
  if (gtk_window_is_maximized(window_)) {
    gtk_window_unmaximize(window_);
  } else {
    gtk_window_maximize(window_);
  }
}

// Release builds keep the inspector closed to the remote pages that may call
// this command.
std::expected<void, std::string> GtkWebviewWindow::ToggleDevtools() {
#ifdef NDEBUG
  return std::unexpected("the developer tools are only available in debug builds");
#else
  if (view_ == nullptr) return std::unexpected("the window is closed");
  // WebKit offers the inspector only with developer extras enabled, so this must come before
  // showing it.
  webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(view_), TRUE);
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(view_);
  // The inspector has a web view of its own only while it is open.
  if (webkit_web_inspector_get_web_view(inspector) != nullptr) {
    webkit_web_inspector_close(inspector);
  } else {
    webkit_web_inspector_show(inspector);
  }
  return {};
#endif
}

}  // namespace shellkit::gtk
