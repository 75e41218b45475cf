#include "shellkit/core/network_return.h"

#include <utility>

namespace shellkit {

bool IsNetworkFailure(LoadFailureCause cause) {
  switch (cause) {
    case LoadFailureCause::kConnectionRefused:
    case LoadFailureCause::kConnectionLost:
    case LoadFailureCause::kHostNotFound:
    case LoadFailureCause::kUnreachable:
    case LoadFailureCause::kTimedOut:
    case LoadFailureCause::kProxyFailed:
      return true;
    case LoadFailureCause::kTls:
    case LoadFailureCause::kOther:
      return false;
  }
  return false;
}

void NetworkReturnReload::OnErrorPageShown(std::string address, LoadFailureCause cause) {
  if (IsNetworkFailure(cause) && !address.empty()) {
    waiting_address_ = std::move(address);
  } else {
    waiting_address_.reset();
  }
}

void NetworkReturnReload::OnOtherPageStarted() { waiting_address_.reset(); }

std::optional<std::string> NetworkReturnReload::OnNetworkChanged(bool available) {
  if (!available) return std::nullopt;
  return std::exchange(waiting_address_, std::nullopt);
}

}  // namespace shellkit
