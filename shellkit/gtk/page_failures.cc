#include "shellkit/gtk/page_failures.h"

namespace shellkit::gtk {
namespace {

// What a load failure reported by the engine was, for the runtime.
LoadFailureCause LoadFailureCauseOf(const GError* error) {
  if (error == nullptr) return LoadFailureCause::kOther;
  if (error->domain == G_RESOLVER_ERROR) return LoadFailureCause::kHostNotFound;
  if (error->domain == G_TLS_ERROR) return LoadFailureCause::kTls;
  if (error->domain != G_IO_ERROR) return LoadFailureCause::kOther;
  switch (error->code) {
    case G_IO_ERROR_CONNECTION_REFUSED:
      return LoadFailureCause::kConnectionRefused;
    case G_IO_ERROR_CONNECTION_CLOSED:
    case G_IO_ERROR_NOT_CONNECTED:
    case G_IO_ERROR_PARTIAL_INPUT:
      return LoadFailureCause::kConnectionLost;
    case G_IO_ERROR_HOST_NOT_FOUND:
      return LoadFailureCause::kHostNotFound;
    case G_IO_ERROR_HOST_UNREACHABLE:
    case G_IO_ERROR_NETWORK_UNREACHABLE:
      return LoadFailureCause::kUnreachable;
    case G_IO_ERROR_TIMED_OUT:
      return LoadFailureCause::kTimedOut;
    case G_IO_ERROR_PROXY_FAILED:
      return LoadFailureCause::kProxyFailed;
    default:
      return LoadFailureCause::kOther;
  }
}

}  // namespace

PageFailures::PageFailures(WebKitWebView* view, WindowEvents& events)
    : view_(view), events_(events) {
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
