#ifndef SHELLKIT_GTK_PAGE_FAILURES_H_
#define SHELLKIT_GTK_PAGE_FAILURES_H_

#include <webkit/webkit.h>

#include "shellkit/core/backend.h"

namespace shellkit::gtk {

// Reports the page failures of a web view to the runtime, which decides what
// the window shows: a load that failed (the engine shows no page of its own),
// and a web process that ended by itself.
class PageFailures {
 public:
  // Watches `view` until destroyed, reporting to `events`, which outlives it.
  PageFailures(WebKitWebView* view, WindowEvents& events);
  ~PageFailures();
  PageFailures(const PageFailures&) = delete;
  PageFailures& operator=(const PageFailures&) = delete;

 private:
  static gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent event, const char* uri,
                               GError* error, gpointer self);
  static void OnWebProcessTerminated(WebKitWebView* view,
                                     WebKitWebProcessTerminationReason reason, gpointer self);

  WebKitWebView* view_;  // Owned by the window's widget tree; outlives this.
  WindowEvents& events_;
};

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_PAGE_FAILURES_H_
