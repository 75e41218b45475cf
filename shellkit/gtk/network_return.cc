#include "shellkit/gtk/network_return.h"

#include <optional>

namespace shellkit::gtk {

// The address of the error page itself (ShowErrorPage), which is no page of
// its own.
constexpr char kErrorPageAddress[] = "about:blank";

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

NetworkReturnWatch::NetworkReturnWatch(WebKitWebView* view)
    : view_(view), monitor_(g_network_monitor_get_default()) {
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  // GIO's netlink monitor tells a change of routes with "network-changed";
  // its NetworkManager monitor tells a change of state only through the
  // property.
  network_handler_ =
      g_signal_connect(monitor_, "network-changed", G_CALLBACK(OnNetworkChanged), this);
  available_handler_ = g_signal_connect(
      monitor_, "notify::network-available",
      G_CALLBACK(+[](GNetworkMonitor* monitor, GParamSpec*, gpointer self) {
        OnNetworkChanged(monitor, g_network_monitor_get_network_available(monitor), self);
      }),
      this);
}

NetworkReturnWatch::~NetworkReturnWatch() {
  g_signal_handler_disconnect(monitor_, network_handler_);
  g_signal_handler_disconnect(monitor_, available_handler_);
  if (view_ != nullptr) {
    g_signal_handlers_disconnect_by_data(view_, this);
    g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  }
}

void NetworkReturnWatch::OnErrorPageShown(const std::string& address, const GError* error) {
  reload_.OnErrorPageShown(address, LoadFailureCauseOf(error));
}

void NetworkReturnWatch::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event,
                                       gpointer self) {
  if (event != WEBKIT_LOAD_STARTED) return;
  const char* uri = webkit_web_view_get_uri(view);
  if (uri != nullptr && g_str_equal(uri, kErrorPageAddress)) return;
  static_cast<NetworkReturnWatch*>(self)->reload_.OnOtherPageStarted();
}

void NetworkReturnWatch::OnNetworkChanged(GNetworkMonitor*, gboolean available,
                                          gpointer self) {
  auto* watch = static_cast<NetworkReturnWatch*>(self);
  std::optional<std::string> address = watch->reload_.OnNetworkChanged(available);
  if (!address || watch->view_ == nullptr) return;
  g_printerr("[shellkit] the network is back; loading %s again\n", address->c_str());
  webkit_web_view_load_uri(watch->view_, address->c_str());
}

}  // namespace shellkit::gtk
