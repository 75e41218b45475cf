#ifndef SHELLKIT_WIN_SESSION_END_H_
#define SHELLKIT_WIN_SESSION_END_H_

#include <functional>
#include <string>
#include <vector>

#include "shellkit/win/windows_api.h"

namespace shellkit::win {

// The end of the Windows session (sign-out, shutdown, restart), as the
// program's windows hear it. WM_QUERYENDSESSION holds the end off: each
// window names the product and why it waits (ShutdownBlockReasonCreate),
// and the pages are asked to close as by the close button, once per end.
// A page with unsaved work shows its leave/stay question while Windows
// waits; the others close, and the program ends, which lets the session
// end go on. WM_ENDSESSION with FALSE (the user called the end off) lets
// go, and the program runs on; with TRUE the session ends now: the
// windows close without asking and the engine's storage is written before
// the handler returns, as Windows may end the process right after it.
class SessionEnd {
 public:
  // How a window holds the end off with a reason and lets go: Windows'
  // ShutdownBlockReasonCreate and ShutdownBlockReasonDestroy unless given.
  struct HoldCalls {
    std::function<BOOL(HWND, const wchar_t*)> hold;
    std::function<BOOL(HWND)> release;
  };

  SessionEnd(std::wstring reason, std::function<void()> ask_pages,
             std::function<void()> end_now, HoldCalls calls = {});

  // WM_QUERYENDSESSION and WM_ENDSESSION of `window`; the answer to return.
  LRESULT OnMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  bool holding() const { return !holding_.empty(); }

 private:
  BOOL OnQuery(HWND window, LPARAM flags);
  void OnEnd(bool ending);

  std::wstring reason_;
  HoldCalls calls_;
  std::function<void()> ask_pages_;
  std::function<void()> end_now_;
  // The windows holding the session's end off with the reason.
  std::vector<HWND> holding_;
  bool asked_ = false;
  bool ended_ = false;
};

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_SESSION_END_H_
