#include "shellkit/gtk/page_failures.h"

namespace shellkit::gtk {

PageFailures::PageFailures(WebKitWebView* view, std::string label,
                           std::function<std::string()> address,
                           ErrorPageShown error_page_shown)
    : view_(view),
      label_(std::move(label)),
      address_(std::move(address)),
      error_page_shown_(std::move(error_page_shown)) {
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
  failures->Show({.heading = "无法打开页面", .reason = error->message, .address = address});
  if (failures->error_page_shown_) failures->error_page_shown_(address, error);
  return TRUE;
}

void PageFailures::OnWebProcessTerminated(WebKitWebView* view,
                                          WebKitWebProcessTerminationReason reason,
                                          gpointer self) {
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  auto* failures = static_cast<PageFailures*>(self);
  const char* uri = webkit_web_view_get_uri(view);
  std::string address = uri != nullptr ? uri : failures->address_();
  bool reload = failures->crash_reload_.ShouldReload(CrashReloadPolicy::Clock::now());
  g_printerr("[shellkit] the web process of window '%s' %s; %s\n", failures->label_.c_str(),
             reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "went over its memory limit",
             reload ? "loading the page again" : "showing the error page");
  if (reload) {
    webkit_web_view_reload(view);
  } else {
    failures->Show({.heading = "页面意外退出",
                    .reason = "The page stopped unexpectedly several times in a row.",
                    .address = address});
  }
}

void PageFailures::Show(const ErrorPage& page) {
  // A neutral address: the error page gets no rights of the page it stands for.
  std::string html = ErrorPageHtml(page);
  webkit_web_view_load_alternate_html(view_, html.c_str(), "about:blank", nullptr);
}

}  // namespace shellkit::gtk
