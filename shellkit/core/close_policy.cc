#include "shellkit/core/close_policy.h"

namespace shellkit {

using Action = CloseRequestPolicy::Action;
using Question = CloseRequestPolicy::Question;

Action CloseRequestPolicy::OnCloseRequest(Clock::time_point now) {
  switch (state_) {
    case State::kIdle:
      state_ = State::kAskingPage;
      asked_at_ = now;
      return Action::kAskPage;
    case State::kNavigationQuestion:
      // The question on the screen now answers the close too.
      state_ = State::kCloseQuestion;
      return Action::kWait;
    case State::kAskingPage:
      // A repeated click does not restart the wait for the page.
      return OnTick(now);
    case State::kCloseQuestion:
    case State::kClosing:
      return Action::kWait;
  }
  return Action::kWait;
}

Question CloseRequestPolicy::OnQuestionRaised() {
  switch (state_) {
    case State::kIdle:
      state_ = State::kNavigationQuestion;
      return Question::kShow;
    case State::kNavigationQuestion:
      // The engine asks one question at a time; an older one is stale.
      return Question::kShow;
    case State::kAskingPage:
      state_ = State::kCloseQuestion;
      return Question::kShow;
    case State::kCloseQuestion:
    case State::kClosing:
      // The close question stays the one the user answers; the page does
      // not navigate meanwhile.
      return Question::kAnswerStay;
  }
  return Question::kAnswerStay;
}

Action CloseRequestPolicy::OnQuestionAnswered(bool leave) {
  switch (state_) {
    case State::kCloseQuestion:
      state_ = leave ? State::kClosing : State::kIdle;
      return leave ? Action::kClose : Action::kWait;
    case State::kNavigationQuestion:
      state_ = State::kIdle;
      return Action::kWait;
    case State::kIdle:
    case State::kAskingPage:
    case State::kClosing:
      return Action::kWait;
  }
  return Action::kWait;
}

Action CloseRequestPolicy::OnTick(Clock::time_point now) {
  if (state_ == State::kAskingPage && now - asked_at_ >= answer_limit_) {
    state_ = State::kClosing;
    return Action::kCloseNow;
  }
  return Action::kWait;
}

std::optional<CloseRequestPolicy::Clock::time_point> CloseRequestPolicy::deadline() const {
  if (state_ != State::kAskingPage) return std::nullopt;
  return asked_at_ + answer_limit_;
}

}  // namespace shellkit
