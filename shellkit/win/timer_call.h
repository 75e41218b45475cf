#ifndef SHELLKIT_WIN_TIMER_CALL_H_
#define SHELLKIT_WIN_TIMER_CALL_H_

#include <chrono>
#include <functional>

#include "shellkit/core/backend.h"
#include "shellkit/win/windows_api.h"

namespace shellkit::win {

// A call of the UI thread's message loop after a delay (a thread timer,
// SetTimer without a window), killed when dropped before it is made. Made
// and dropped on the UI thread only.
class TimerCall final : public PendingCall {
 public:
  TimerCall(std::chrono::milliseconds delay, std::function<void()> call);
  ~TimerCall() override;
  TimerCall(const TimerCall&) = delete;
  TimerCall& operator=(const TimerCall&) = delete;

 private:
  static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD);

  UINT_PTR id_ = 0;
  std::function<void()> call_;
};

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_TIMER_CALL_H_
