#ifndef SHELLKIT_GTK_PAGE_FAILURES_H_
#define SHELLKIT_GTK_PAGE_FAILURES_H_

#include <webkit/webkit.h>

#include <functional>
#include <string>

#include "shellkit/core/backend.h"
#include "shellkit/core/error_page.h"

namespace shellkit::gtk {

// What a web view shows when a page cannot be loaded: an error page saying
// why. A web process that ends by itself is reported to the runtime, which
// decides between loading the page again and an error page.
class PageFailures {
 public:
  // Told that the error page for a failed load of `address` is shown.
  using ErrorPageShown = std::function<void(const std::string& address, const GError* error)>;

  // Watches `view` until destroyed, reporting to `events`, which outlives it.
  PageFailures(WebKitWebView* view, WindowEvents& events, ErrorPageShown error_page_shown);
  ~PageFailures();
  PageFailures(const PageFailures&) = delete;
  PageFailures& operator=(const PageFailures&) = delete;

 private:
  static gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent event, const char* uri,
                               GError* error, gpointer self);
  static void OnWebProcessTerminated(WebKitWebView* view,
                                     WebKitWebProcessTerminationReason reason, gpointer self);
  void Show(const ErrorPage& page);

  WebKitWebView* view_;  // Owned by the window's widget tree; outlives this.
  WindowEvents& events_;
  ErrorPageShown error_page_shown_;
};

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_PAGE_FAILURES_H_
