#ifndef SHELLKIT_CORE_CLOSE_POLICY_H_
#define SHELLKIT_CORE_CLOSE_POLICY_H_

#include <chrono>
#include <optional>

namespace shellkit {

// How a window answers a close request from the user (the window manager's
// close button, Alt+F4). The page is asked first, so that a page with unsaved
// work can have the engine ask "leave or stay?". A page that does not answer
// (its unload handler hangs, or its process is stuck) must not keep the
// window open: without a leave/stay question within `answer_limit` the
// window closes anyway. Once the question is shown the user decides, however
// long that takes.
class CloseRequestPolicy {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::chrono::seconds kAnswerLimit{3};

  enum class Action {
    kAskPage,   // ask the page (it closes the window itself when it agrees)
    kWait,      // the page is being asked, or the user is deciding
    kCloseNow,  // close the window without asking any further
  };

  explicit CloseRequestPolicy(Clock::duration answer_limit = kAnswerLimit)
      : answer_limit_(answer_limit) {}

  // A close request from the user.
  Action OnCloseRequest(Clock::time_point now);
  // The engine shows a leave/stay question (also for a page that is left by
  // a navigation: that one is no concern of a close request).
  void OnQuestionShown();
  // The user answered it. Staying ends the request; leaving hands the close
  // back to the engine, which is again given `answer_limit` to do it.
  void OnQuestionAnswered(bool leave, Clock::time_point now);
  // Time passed while a request is open; kCloseNow once the page has not
  // answered in time.
  Action OnTick(Clock::time_point now) const;
  // When OnTick next needs to be called, if at all.
  std::optional<Clock::time_point> deadline() const;

 private:
  enum class State { kIdle, kAskingPage, kQuestionShown };

  Clock::duration answer_limit_;
  State state_ = State::kIdle;
  Clock::time_point asked_at_{};
};

}  // namespace shellkit

#endif  // SHELLKIT_CORE_CLOSE_POLICY_H_
