#include "shellkit/gtk/network_monitor.h"

namespace shellkit::gtk {

NetworkMonitorWatch::NetworkMonitorWatch(std::function<void(bool available)> changed)
    : monitor_(g_network_monitor_get_default()), changed_(std::move(changed)) {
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

NetworkMonitorWatch::~NetworkMonitorWatch() {
  g_signal_handler_disconnect(monitor_, network_handler_);
  g_signal_handler_disconnect(monitor_, available_handler_);
}

void NetworkMonitorWatch::OnNetworkChanged(GNetworkMonitor*, gboolean available,
                                           gpointer self) {
  static_cast<NetworkMonitorWatch*>(self)->changed_(available != FALSE);
}

}  // namespace shellkit::gtk
