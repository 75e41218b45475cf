#ifndef SHELLKIT_GTK_NETWORK_MONITOR_H_
#define SHELLKIT_GTK_NETWORK_MONITOR_H_

#include <gio/gio.h>

#include <functional>

namespace shellkit::gtk {

// Tells `changed` whether the network is available each time GIO's default
// network monitor reports a change, while this lives. The monitor is
// NetworkManager's state where it runs, else the kernel's routes
// (GIO_USE_NETWORK_MONITOR picks another).
class NetworkMonitorWatch {
 public:
  explicit NetworkMonitorWatch(std::function<void(bool available)> changed);
  ~NetworkMonitorWatch();
  NetworkMonitorWatch(const NetworkMonitorWatch&) = delete;
  NetworkMonitorWatch& operator=(const NetworkMonitorWatch&) = delete;

 private:
  static void OnNetworkChanged(GNetworkMonitor* monitor, gboolean available, gpointer self);

  GNetworkMonitor* monitor_;  // GIO's own, lives as long as the process.
  gulong network_handler_ = 0;
  gulong available_handler_ = 0;
  std::function<void(bool)> changed_;
};

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_NETWORK_MONITOR_H_
