#ifndef SHELLKIT_GTK_CLOSE_REQUEST_H_
#define SHELLKIT_GTK_CLOSE_REQUEST_H_

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>

#include "shellkit/core/close_policy.h"
#include "shellkit/gtk/gobject_ptr.h"
#include "shellkit/gtk/leave_stay_dialog.h"

namespace shellkit::gtk {

// Lets the page of a window have its say before the window closes: a close
// request asks the page (its beforeunload handler), the engine's leave/stay
// question is shown as a LeaveStayDialog, and the window is destroyed when
// the page agrees, the user leaves, or the page does not answer in time
// (CloseRequestPolicy). A page that stopped answering has its web process
// ended with the window, so that it does not outlive the program spinning.
class CloseRequestGuard {
 public:
  CloseRequestGuard(GtkWindow* window, WebKitWebView* view);
  ~CloseRequestGuard();
  CloseRequestGuard(const CloseRequestGuard&) = delete;
  CloseRequestGuard& operator=(const CloseRequestGuard&) = delete;

  // Destroys the window without asking the page (the program is ending).
  void CloseWithoutAsking();

 private:
  static gboolean OnCloseRequest(GtkWindow* window, gpointer self);
  static void OnViewClose(WebKitWebView* view, gpointer self);
  static gboolean OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog,
                                 gpointer self);
  void Follow(CloseRequestPolicy::Action action);
  void ScheduleTick();
  void CancelTick();
  void CloseOnceThePageResponds();
  void StopWaitingForResponse();
  void EndUnresponsivePage();
  void AskUser(WebKitScriptDialog* dialog);
  void FinishQuestion(bool leave);

  GtkWindow* window_;  // Weak: cleared when GTK destroys it.
  // Held, so that the handlers can be taken off it in any order of teardown:
  // the view can outlive its window, and a page that reloads itself raises
  // questions and closes after the window is gone.
  GObjectPtr<WebKitWebView> view_;
  CloseRequestPolicy policy_;
  guint tick_source_ = 0;
  guint response_wait_source_ = 0;
  GObjectPtr<GCancellable> response_probe_;
  GObjectPtr<WebKitScriptDialog> pending_dialog_;  // While the user is asked.
  std::unique_ptr<LeaveStayDialog> question_;
};

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_CLOSE_REQUEST_H_
