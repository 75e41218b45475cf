#include "shellkit/win/close_flow.h"

namespace shellkit::win {

CloseFlow::Answer CloseFlow::OnNavigationStarting(std::wstring_view uri) {
  if (!asking_) return Answer::kNone;
  // The page went elsewhere by itself meanwhile; the request stands.
  if (uri != kLeaveAddress) return Answer::kWaiting;
  asking_ = false;
  return Answer::kAgreed;
}

CloseFlow::Answer CloseFlow::OnNavigationCompleted(bool success) {
  if (!asking_) return Answer::kNone;
  if (success) return Answer::kWaiting;
  // The leave navigation was refused: the user stayed.
  asking_ = false;
  return Answer::kStayed;
}

}  // namespace shellkit::win
