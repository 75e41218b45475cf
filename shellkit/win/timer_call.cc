#include "shellkit/win/timer_call.h"

#include <algorithm>
#include <map>
#include <utility>

namespace shellkit::win {
namespace {

// The calls waiting on the UI thread, by timer id: a thread timer's
// procedure gets only the id.
std::map<UINT_PTR, TimerCall*>& Waiting() {
  static std::map<UINT_PTR, TimerCall*> waiting;
  return waiting;
}

}  // namespace

TimerCall::TimerCall(std::chrono::milliseconds delay, std::function<void()> call)
    : call_(std::move(call)) {
  auto wait = static_cast<UINT>(std::clamp<std::chrono::milliseconds::rep>(
      delay.count(), USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
  id_ = SetTimer(nullptr, 0, wait, Fire);
  if (id_ != 0) Waiting()[id_] = this;
}

TimerCall::~TimerCall() {
  if (id_ == 0) return;
  KillTimer(nullptr, id_);
  Waiting().erase(id_);
}

void CALLBACK TimerCall::Fire(HWND, UINT, UINT_PTR id, DWORD) {
  // A thread timer repeats until killed.
  KillTimer(nullptr, id);
  auto found = Waiting().find(id);
  if (found == Waiting().end()) return;
  TimerCall* pending = found->second;
  Waiting().erase(found);
  pending->id_ = 0;
  // The call may drop this handle: nothing of it is touched afterwards.
  std::function<void()> call = std::move(pending->call_);
  call();
}

}  // namespace shellkit::win
