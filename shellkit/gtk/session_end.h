#ifndef SHELLKIT_GTK_SESSION_END_H_
#define SHELLKIT_GTK_SESSION_END_H_

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "shellkit/gtk/gobject_ptr.h"

namespace shellkit::gtk {

// Hears the desktop session ending through GtkApplication's registration
// with the session manager (query-end). On that, it holds off the logout
// with an inhibit carrying `reason` and calls `ending`, which closes the
// windows asking their pages; the hold goes when the program ends (its bus
// connection closes; the session manager then goes on) or when the session
// manager calls the logout off. Where no session manager runs, nothing happens. The application's
// "register-session" must be set before it registers (see RegisterSession).
class SessionEndWatch {
 public:
  SessionEndWatch(GtkApplication* app, std::string reason, std::function<void()> ending);
  ~SessionEndWatch();
  SessionEndWatch(const SessionEndWatch&) = delete;
  SessionEndWatch& operator=(const SessionEndWatch&) = delete;

 private:
  static void OnQueryEnd(GtkApplication* app, gpointer self);
  void SubscribeToCancel();
  void Release();

  GtkApplication* app_;
  std::string reason_;
  std::function<void()> ending_;
  gulong query_end_handler_ = 0;
  GObjectPtr<GDBusConnection> bus_;
  guint cancel_subscription_ = 0;
  guint cookie_ = 0;
};

// Asks GtkApplication to register with the session manager when it starts.
void RegisterSession(GtkApplication* app);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_SESSION_END_H_
