#ifndef SHELLKIT_CORE_NETWORK_RETURN_H_
#define SHELLKIT_CORE_NETWORK_RETURN_H_

#include <optional>
#include <string>

namespace shellkit {

// Why a page could not be loaded, as far as the window cares.
enum class LoadFailureCause {
  kConnectionRefused,
  kConnectionLost,      // reset, closed early, broken pipe
  kHostNotFound,        // name resolution failed
  kUnreachable,         // no route to the host or network
  kTimedOut,
  kProxyFailed,         // the proxy could not be reached or gave up
  kTls,                 // certificate or handshake refused
  kOther,               // anything else the engine reports
};

// True for the failures that a network coming back can cure; a refused
// certificate or an engine error is not retried by itself.
bool IsNetworkFailure(LoadFailureCause cause);

// Loads a page again by itself once the network is back: remembers the
// address of an error page shown for a network failure, and hands it out
// once when the network monitor says the network is available again. Any
// other page shown meanwhile forgets it.
class NetworkReturnReload {
 public:
  void OnErrorPageShown(std::string address, LoadFailureCause cause);
  void OnOtherPageStarted();
  // The address to load now, if any.
  std::optional<std::string> OnNetworkChanged(bool available);

 private:
  std::optional<std::string> waiting_address_;
};

}  // namespace shellkit

#endif  // SHELLKIT_CORE_NETWORK_RETURN_H_
