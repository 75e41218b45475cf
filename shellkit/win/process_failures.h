#ifndef SHELLKIT_WIN_PROCESS_FAILURES_H_
#define SHELLKIT_WIN_PROCESS_FAILURES_H_

#include "shellkit/core/crash_reload.h"
#include "shellkit/win/webview2.h"

namespace shellkit::win {

enum class ProcessFailureResponse {
  kNone,           // a helper process; the page goes on
  kReload,         // the page's process ended: load the page again
  kShowErrorPage,  // ended too often in a row: the error page
  kCloseWindow,    // the engine itself ended: the web view is gone
};

// What the window does about a failed engine process (ProcessFailed), with
// the render process's ends counted by `policy` as on Linux.
ProcessFailureResponse RespondToProcessFailure(ICoreWebView2ProcessFailedEventArgs* args,
                                               CrashReloadPolicy& policy,
                                               CrashReloadPolicy::Clock::time_point now);

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_PROCESS_FAILURES_H_
