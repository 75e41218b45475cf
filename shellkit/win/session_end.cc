#include "shellkit/win/session_end.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace shellkit::win {

SessionEnd::SessionEnd(std::wstring reason, std::function<void()> ask_pages,
                       std::function<void()> end_now, HoldCalls calls)
    : reason_(std::move(reason)),
      calls_(std::move(calls)),
      ask_pages_(std::move(ask_pages)),
      end_now_(std::move(end_now)) {
  if (!calls_.hold) calls_.hold = ShutdownBlockReasonCreate;
  if (!calls_.release) calls_.release = ShutdownBlockReasonDestroy;
}

LRESULT SessionEnd::OnMessage(HWND window, UINT message, WPARAM wparam,
                              LPARAM lparam) {
  if (message == WM_QUERYENDSESSION) return OnQuery(window, lparam);
  if (message == WM_ENDSESSION) OnEnd(wparam != FALSE);
  return 0;
}

BOOL SessionEnd::OnQuery(HWND window, LPARAM flags) {
  // A critical end (the system is going down at once) cannot be held off;
  // WM_ENDSESSION follows.
  if ((flags & ENDSESSION_CRITICAL) != 0) return TRUE;
  // The answer FALSE holds the end off; the reason is what Windows shows
  // for the program meanwhile.
  if (std::ranges::find(holding_, window) == holding_.end()) {
    calls_.hold(window, reason_.c_str());
    holding_.push_back(window);
  }
  if (!asked_) {
    asked_ = true;
    std::fputs(
        "[shellkit] the Windows session is ending; closing the windows, asking "
        "their "
        "pages\n",
        stderr);
    ask_pages_();
  }
  return FALSE;
}

void SessionEnd::OnEnd(bool ending) {
  if (!ending) {
    if (asked_)
      std::fputs("[shellkit] the end of the Windows session was called off\n",
                 stderr);
    for (HWND window : std::exchange(holding_, {})) {
      if (IsWindow(window)) calls_.release(window);
    }
    asked_ = false;
    return;
  }
  // Every window hears it; the windows are closed once.
  if (std::exchange(ended_, true)) return;
  std::fputs("[shellkit] the Windows session ends now; closing the windows\n",
             stderr);
  end_now_();
}

}  // namespace shellkit::win
