#ifndef SHELLKIT_GTK_SESSION_END_H_
#define SHELLKIT_GTK_SESSION_END_H_

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "shellkit/core/backend.h"
#include "shellkit/gtk/gobject_ptr.h"

namespace shellkit::gtk {

// The program as a client of the desktop's session manager (the
// org.gnome.SessionManager interface GTK registers with, also served by
// other desktops' session managers). The registration is the program's own,
// not GtkApplication's: GTK answers the session's end at once and quits,
// before the pages' storage is written.
//
// - A logout asked for (QueryEndSession): holds it off with an inhibit
//   carrying `reason`, answers that the program can end, and asks the pages
//   (`query`) while the windows stay. Once every page may be left the hold
//   goes; when the user chose to stay it stays until the logout is called
//   off (CancelEndSession), which also lets go of it.
// - The session ending (EndSession) or the program told to stop (Stop):
//   `end` closes the windows without asking; EndSession is answered only
//   when this object goes (after the engine wrote the pages' storage).
// Where no session manager runs, nothing happens.
class SessionEndWatch {
 public:
  SessionEndWatch(GApplication* app, std::string app_id, std::string reason,
                  SessionEndQuery query, std::function<void()> end);
  // Answers an EndSession still open and leaves the session manager.
  ~SessionEndWatch();
  SessionEndWatch(const SessionEndWatch&) = delete;
  SessionEndWatch& operator=(const SessionEndWatch&) = delete;

 private:
  static void OnStartup(GApplication* app, gpointer self);
  static void OnClientSignal(GDBusConnection* bus, const char* sender, const char* path,
                             const char* interface, const char* signal, GVariant* parameters,
                             gpointer self);
  void Register();
  void OnQueryEnd();
  void OnPagesAnswered(unsigned query, bool may_end);
  void OnEnd(bool answer);
  void Hold();
  void Release();
  void Respond(bool ok);
  GVariant* CallManager(const char* method, GVariant* parameters, const char* reply_type);

  GApplication* app_;
  std::string app_id_;
  std::string reason_;
  SessionEndQuery query_;
  std::function<void()> end_;
  gulong startup_handler_ = 0;
  GObjectPtr<GDBusConnection> bus_;
  guint signal_subscription_ = 0;
  std::string client_path_;  // Empty until registered.
  guint cookie_ = 0;         // The inhibit, while held.
  unsigned queries_ = 0;     // Counts queries; answers of an older one are stale.
  bool end_answer_owed_ = false;
};

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_SESSION_END_H_
