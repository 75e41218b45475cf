#ifndef SHELLKIT_WIN_NETWORK_WATCH_H_
#define SHELLKIT_WIN_NETWORK_WATCH_H_

#include <functional>
#include <memory>

#include "shellkit/win/com_object.h"
#include "shellkit/win/windows_api.h"
// After windows.h:
#include <netlistmgr.h>

namespace shellkit::win {

// Whether `connectivity` lets pages load: any IPv4 or IPv6 traffic beyond
// the interface itself (a subnet, a local network or the internet), as
// Linux's network monitor counts a network as available.
bool IsNetworkAvailable(NLM_CONNECTIVITY connectivity);

// Watches the computer's network connectivity through the Network List
// Manager (INetworkListManagerEvents::ConnectivityChanged, the interface
// mingw-w64's headers declare and wine implements) and tells `changed`
// whether the network is available, on the UI thread (the events of an
// apartment-threaded COM object arrive through its message loop). One job:
// the window decides what a returning network means for its page.
class NetworkWatch {
 public:
  using Changed = std::function<void(bool available)>;

  // Null when the system offers no Network List Manager.
  static std::unique_ptr<NetworkWatch> Start(Changed changed);
  // Made by Start, once `sink` is advised at `point` as `cookie`.
  NetworkWatch(ComPtr<IConnectionPoint> point, ComPtr<INetworkListManagerEvents> sink,
               DWORD cookie);
  ~NetworkWatch();
  NetworkWatch(const NetworkWatch&) = delete;
  NetworkWatch& operator=(const NetworkWatch&) = delete;

  // The sink the Network List Manager calls.
  INetworkListManagerEvents* sink() const { return sink_.Get(); }

 private:
  ComPtr<IConnectionPoint> point_;
  ComPtr<INetworkListManagerEvents> sink_;
  DWORD cookie_ = 0;
};

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_NETWORK_WATCH_H_
