#include "shellkit/gtk/session_end.h"

#include <utility>

namespace shellkit::gtk {
namespace {

// GTK registers with the GNOME session manager interface (also served by
// other desktops' session managers); its client object sends this signal
// when a logout is called off. GTK itself ignores it.
constexpr char kSessionManagerName[] = "org.gnome.SessionManager";
constexpr char kClientInterface[] = "org.gnome.SessionManager.ClientPrivate";

}  // namespace

void RegisterSession(GtkApplication* app) {
  g_object_set(app, "register-session", TRUE, nullptr);
}

SessionEndWatch::SessionEndWatch(GtkApplication* app, std::string reason,
                                 std::function<void()> ending)
    : app_(app), reason_(std::move(reason)), ending_(std::move(ending)) {
  query_end_handler_ = g_signal_connect(app_, "query-end", G_CALLBACK(OnQueryEnd), this);
}

SessionEndWatch::~SessionEndWatch() {
  g_signal_handler_disconnect(app_, query_end_handler_);
  if (cancel_subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_.get(), cancel_subscription_);
}

// GTK answers the session manager right after this handler returns; the
// inhibit is a blocking call, so it is in place before that answer.
void SessionEndWatch::OnQueryEnd(GtkApplication*, gpointer self) {
  auto* watch = static_cast<SessionEndWatch*>(self);
  g_printerr("[shellkit] the desktop session is ending; closing the windows, asking their pages\n");
  if (watch->cookie_ == 0) {
    watch->SubscribeToCancel();
    watch->cookie_ = gtk_application_inhibit(watch->app_, gtk_application_get_active_window(watch->app_),
                                             GTK_APPLICATION_INHIBIT_LOGOUT, watch->reason_.c_str());
  }
  watch->ending_();
}

void SessionEndWatch::SubscribeToCancel() {
  if (cancel_subscription_ != 0) return;
  GDBusConnection* bus = g_application_get_dbus_connection(G_APPLICATION(app_));
  if (bus == nullptr) return;
  // Kept: the application no longer tells its connection once it has ended.
  bus_ = GObjectPtr<GDBusConnection>::Retain(bus);
  cancel_subscription_ = g_dbus_connection_signal_subscribe(
      bus, kSessionManagerName, kClientInterface, "CancelEndSession", nullptr, nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE,
      +[](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant*,
          gpointer self) {
        g_printerr("[shellkit] the session manager called the logout off\n");
        static_cast<SessionEndWatch*>(self)->Release();
      },
      this, nullptr);
}

// Only for a logout called off: on the way to the end the hold stays until
// the program's connection to the session bus closes as it ends (GTK has
// let go of the session manager by then).
void SessionEndWatch::Release() {
  if (cookie_ == 0) return;
  gtk_application_uninhibit(app_, std::exchange(cookie_, 0));
  if (bus_) g_dbus_connection_flush_sync(bus_.get(), nullptr, nullptr);
}

}  // namespace shellkit::gtk
