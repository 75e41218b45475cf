#include "shellkit/win/process_failures.h"

namespace shellkit::win {

ProcessFailure ProcessFailureOf(ICoreWebView2ProcessFailedEventArgs* args) {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
  if (FAILED(args->get_ProcessFailedKind(&kind))) return ProcessFailure::kNone;
  switch (kind) {
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED:
      return ProcessFailure::kPageProcess;
    case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED:
      return ProcessFailure::kEngine;
    default:
      // An unresponsive page, or a GPU, utility or frame process: the
      // engine recovers from these by itself or the page is still there.
      return ProcessFailure::kNone;
  }
}

}  // namespace shellkit::win
