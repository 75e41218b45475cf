#include "shellkit/win/engine_end.h"

#include <optional>

#include "shellkit/win/com_object.h"

namespace shellkit::win {

void EngineEndWatch::Watch(ICoreWebView2Environment* environment) {
  ComPtr<ICoreWebView2Environment5> environment5;
  ComPtr<ICoreWebView2Environment> held(environment);
  if (FAILED(held.As(&environment5))) return;
  EventRegistrationToken token{};
  HRESULT added = environment5->add_BrowserProcessExited(
      Callback<ICoreWebView2BrowserProcessExitedEventHandler>(
          [this](ICoreWebView2Environment*,
                 ICoreWebView2BrowserProcessExitedEventArgs*) {
            if (running_ > 0) --running_;
            return S_OK;
          })
          .Get(),
      &token);
  if (SUCCEEDED(added)) ++running_;
}

bool EngineEndWatch::WaitForEnd(std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + limit;
  std::optional<WPARAM> quit;
  while (running_ > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - Clock::now());
    if (left.count() <= 0) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE,
                              static_cast<DWORD>(left.count()), QS_ALLINPUT);
    MSG message{};
    while (running_ > 0 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quit = message.wParam;
        continue;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  if (quit) PostQuitMessage(static_cast<int>(*quit));
  return running_ == 0;
}

}  // namespace shellkit::win
