#ifndef SHELLKIT_WIN_NETWORK_RETURN_H_
#define SHELLKIT_WIN_NETWORK_RETURN_H_

#include <functional>
#include <memory>
#include <string>

#include "shellkit/core/network_return.h"
#include "shellkit/win/network_watch.h"
#include "shellkit/win/webview2.h"

namespace shellkit::win {

// What a failed navigation's status was, for NetworkReturnReload.
LoadFailureCause LoadFailureCauseOf(COREWEBVIEW2_WEB_ERROR_STATUS status);

// Starts watching the network for a window; NetworkWatch::Start unless a
// test gives its own.
using NetworkWatchStarter = std::function<std::unique_ptr<NetworkWatch>(NetworkWatch::Changed)>;

// Loads a window's page again by itself once the network is back, as on
// Linux: the core's NetworkReturnReload hears of the error pages shown for
// failed navigations, of every other load that starts, and of the network's
// changes; `load` loads the address it hands out.
class NetworkReturn {
 public:
  NetworkReturn(const NetworkWatchStarter& start_watch, std::function<void(const std::string&)> load);

  // Before the error page for a navigation to `address` that failed with
  // `status` is loaded.
  void OnErrorPageShown(const std::string& address, COREWEBVIEW2_WEB_ERROR_STATUS status);
  // A navigation of the top-level document starts (NavigationStarting).
  void OnLoadStarted();

 private:
  void OnNetworkChanged(bool available);

  NetworkReturnReload reload_;
  std::function<void(const std::string&)> load_;
  // The next load to start is the error page itself.
  bool error_page_starting_ = false;
  std::unique_ptr<NetworkWatch> watch_;
};

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_NETWORK_RETURN_H_
