#include "shellkit/gtk/page_failures.h"

#include "shellkit/gtk/network_return.h"

namespace shellkit::gtk {

PageFailures::PageFailures(WebKitWebView* view, WindowEvents& events,
                           ErrorPageShown error_page_shown)
    : view_(view), events_(events), error_page_shown_(std::move(error_page_shown)) {
  g_signal_connect(view_, "load-failed", G_CALLBACK(OnLoadFailed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), this);
}

PageFailures::~PageFailures() { g_signal_handlers_disconnect_by_data(view_, this); }

gboolean PageFailures::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, const char* uri,
                                    GError* error, gpointer self) {
  // A load replaced by another one, or stopped by a navigation decision or a
  // download, is no failure the user needs to see.
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      error->domain == WEBKIT_POLICY_ERROR || error->domain == WEBKIT_DOWNLOAD_ERROR) {
    return FALSE;
  }
  auto* failures = static_cast<PageFailures*>(self);
  std::string address = uri != nullptr ? uri : "";
  failures->events_.OnLoadFailed(address, LoadFailureCauseOf(error), error->message);
  if (failures->error_page_shown_) failures->error_page_shown_(address, error);
  return TRUE;
}

void PageFailures::OnWebProcessTerminated(WebKitWebView*,
                                          WebKitWebProcessTerminationReason reason,
                                          gpointer self) {
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  static_cast<PageFailures*>(self)->events_.OnWebProcessEnded(
      reason == WEBKIT_WEB_PROCESS_CRASHED ? WebProcessEnd::kCrashed
                                           : WebProcessEnd::kMemoryLimit);
}

}  // namespace shellkit::gtk
