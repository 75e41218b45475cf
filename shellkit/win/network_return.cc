#include "shellkit/win/network_return.h"

#include <cstdio>
#include <utility>

namespace shellkit::win {

LoadFailureCause LoadFailureCauseOf(COREWEBVIEW2_WEB_ERROR_STATUS status) {
  switch (status) {
    case COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT:
      return LoadFailureCause::kConnectionRefused;
    case COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_RESET:
    case COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED:
    case COREWEBVIEW2_WEB_ERROR_STATUS_DISCONNECTED:
      return LoadFailureCause::kConnectionLost;
    case COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED:
      return LoadFailureCause::kHostNotFound;
    case COREWEBVIEW2_WEB_ERROR_STATUS_SERVER_UNREACHABLE:
      return LoadFailureCause::kUnreachable;
    case COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT:
      return LoadFailureCause::kTimedOut;
    case COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_COMMON_NAME_IS_INCORRECT:
    case COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_EXPIRED:
    case COREWEBVIEW2_WEB_ERROR_STATUS_CLIENT_CERTIFICATE_CONTAINS_ERRORS:
    case COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_REVOKED:
    case COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_IS_INVALID:
      return LoadFailureCause::kTls;
    default:
      // Refused credentials, bad responses and redirects, the engine's own
      // errors: a returning network does not cure them.
      return LoadFailureCause::kOther;
  }
}

NetworkReturn::NetworkReturn(const NetworkWatchStarter& start_watch,
                             std::function<void(const std::string&)> load)
    : load_(std::move(load)),
      watch_(start_watch([this](bool available) { OnNetworkChanged(available); })) {}

void NetworkReturn::OnErrorPageShown(const std::string& address,
                                     COREWEBVIEW2_WEB_ERROR_STATUS status) {
  reload_.OnErrorPageShown(address, LoadFailureCauseOf(status));
  error_page_starting_ = true;
}

void NetworkReturn::OnLoadStarted() {
  if (std::exchange(error_page_starting_, false)) return;
  reload_.OnOtherPageStarted();
}

void NetworkReturn::OnNetworkChanged(bool available) {
  std::optional<std::string> address = reload_.OnNetworkChanged(available);
  if (!address) return;
  std::fprintf(stderr, "[shellkit] the network is back; loading %s again\n", address->c_str());
  load_(*address);
}

}  // namespace shellkit::win
