#ifndef SHELLKIT_WIN_ENGINE_END_H_
#define SHELLKIT_WIN_ENGINE_END_H_

#include <chrono>
#include <cstddef>

#include "shellkit/win/webview2.h"

namespace shellkit::win {

// Follows the engine's browser processes to their end. The engine writes
// what pages stored (local storage, IndexedDB, cookies) and lets go of the
// profile folder when its browser process ends, after the last web view
// of it closed (BrowserProcessExited); a program that ends before that may
// lose the last writes.
class EngineEndWatch {
 public:
  // Follows the browser process of `environment` (ICoreWebView2Environment5;
  // an older runtime without it is not followed).
  void Watch(ICoreWebView2Environment* environment);

  // Dispatches the thread's messages until every followed browser process
  // has ended or `limit` has passed; false when time ran out. A quit
  // request met meanwhile is posted again for the caller's loop.
  bool WaitForEnd(std::chrono::milliseconds limit);

  std::size_t running() const { return running_; }

 private:
  std::size_t running_ = 0;
};

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_ENGINE_END_H_
