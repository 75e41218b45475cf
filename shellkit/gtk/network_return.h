#ifndef SHELLKIT_GTK_NETWORK_RETURN_H_
#define SHELLKIT_GTK_NETWORK_RETURN_H_

#include <gio/gio.h>
#include <webkit/webkit.h>

#include <string>

#include "shellkit/core/network_return.h"

namespace shellkit::gtk {

// What a load failure reported by the engine was, for NetworkReturnReload.
LoadFailureCause LoadFailureCauseOf(const GError* error);

// Loads the address of an error page shown for a network failure again once
// GIO's network monitor reports the network available; see
// NetworkReturnReload. The monitor is GIO's default one (NetworkManager's
// state where it runs, else the kernel's routes; GIO_USE_NETWORK_MONITOR
// picks another).
class NetworkReturnWatch {
 public:
  explicit NetworkReturnWatch(WebKitWebView* view);
  ~NetworkReturnWatch();
  NetworkReturnWatch(const NetworkReturnWatch&) = delete;
  NetworkReturnWatch& operator=(const NetworkReturnWatch&) = delete;

  // The window now shows an error page for `address`, which failed with `error`.
  void OnErrorPageShown(const std::string& address, const GError* error);

 private:
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static void OnNetworkChanged(GNetworkMonitor* monitor, gboolean available, gpointer self);

  WebKitWebView* view_;  // Weak: cleared when the engine destroys it.
  GNetworkMonitor* monitor_;  // GIO's own, lives as long as the process.
  gulong network_handler_ = 0;
  gulong available_handler_ = 0;
  NetworkReturnReload reload_;
};

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_NETWORK_RETURN_H_
