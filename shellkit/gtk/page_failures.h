#ifndef SHELLKIT_GTK_PAGE_FAILURES_H_
#define SHELLKIT_GTK_PAGE_FAILURES_H_

#include <webkit/webkit.h>

#include <functional>
#include <string>

#include "shellkit/core/crash_reload.h"
#include "shellkit/core/error_page.h"

namespace shellkit::gtk {

// What a web view shows when a page cannot be loaded or its web process ends:
// an error page saying why, or (for an ended process, within the reload
// policy) the page loaded again.
class PageFailures {
 public:
  // Told that the error page for a failed load of `address` is shown.
  using ErrorPageShown = std::function<void(const std::string& address, const GError* error)>;

  // Watches `view` of the window `label` until destroyed; `address` tells the
  // address of the document last committed.
  PageFailures(WebKitWebView* view, std::string label, std::function<std::string()> address,
               ErrorPageShown error_page_shown);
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
  std::string label_;
  std::function<std::string()> address_;
  ErrorPageShown error_page_shown_;
  CrashReloadPolicy crash_reload_;
};

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_PAGE_FAILURES_H_
