#include "shellkit/win/close_flow.h"

namespace shellkit::win {

CloseFlow::Action CloseFlow::OnCloseRequest(bool page_shown) {
  if (!page_shown) return Action::kCloseNow;
  if (asking_) return Action::kWait;
  asking_ = true;
  return Action::kAskPage;
}

CloseFlow::Action CloseFlow::OnNavigationStarting(std::wstring_view uri) {
  if (!asking_) return Action::kGoOn;
  if (uri != kLeaveAddress) {
    // The page went elsewhere by itself meanwhile; the request stands.
    return Action::kWait;
  }
  asking_ = false;
  return Action::kCloseNow;
}

void CloseFlow::OnNavigationCompleted(bool success) {
  // The leave navigation was refused (the user stayed): the request is over.
  if (asking_ && !success) asking_ = false;
}

}  // namespace shellkit::win
