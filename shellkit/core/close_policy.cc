#include "shellkit/core/close_policy.h"

namespace shellkit {

using Action = CloseRequestPolicy::Action;

Action CloseRequestPolicy::OnCloseRequest(Clock::time_point now) {
  switch (state_) {
    case State::kIdle:
      state_ = State::kAskingPage;
      asked_at_ = now;
      return Action::kAskPage;
    case State::kAskingPage:
      // A repeated click does not restart the wait for the page.
      return OnTick(now);
    case State::kQuestionShown:
      return Action::kWait;
  }
  return Action::kWait;
}

void CloseRequestPolicy::OnQuestionShown() {
  if (state_ == State::kAskingPage) state_ = State::kQuestionShown;
}

void CloseRequestPolicy::OnQuestionAnswered(bool leave, Clock::time_point now) {
  if (state_ != State::kQuestionShown) return;
  state_ = leave ? State::kAskingPage : State::kIdle;
  asked_at_ = now;
}

Action CloseRequestPolicy::OnTick(Clock::time_point now) const {
  if (state_ == State::kAskingPage && now - asked_at_ >= answer_limit_) {
    return Action::kCloseNow;
  }
  return Action::kWait;
}

std::optional<CloseRequestPolicy::Clock::time_point> CloseRequestPolicy::deadline() const {
  if (state_ != State::kAskingPage) return std::nullopt;
  return asked_at_ + answer_limit_;
}

}  // namespace shellkit
