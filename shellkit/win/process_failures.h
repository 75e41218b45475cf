#ifndef SHELLKIT_WIN_PROCESS_FAILURES_H_
#define SHELLKIT_WIN_PROCESS_FAILURES_H_

#include "shellkit/win/webview2.h"

namespace shellkit::win {

// Which process of the engine a ProcessFailed event is about.
enum class ProcessFailure {
  kNone,         // a helper process, or an unresponsive page: the page goes on
  kPageProcess,  // the page's process ended: reported to the runtime
  kEngine,       // the engine itself ended: the web view is gone
};

ProcessFailure ProcessFailureOf(ICoreWebView2ProcessFailedEventArgs* args);

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_PROCESS_FAILURES_H_
