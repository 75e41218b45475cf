#include "shellkit/win/process_failures.h"

namespace shellkit::win {

ProcessFailureResponse RespondToProcessFailure(ICoreWebView2ProcessFailedEventArgs* args,
                                               CrashReloadPolicy& policy,
                                               CrashReloadPolicy::Clock::time_point now) {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
  if (FAILED(args->get_ProcessFailedKind(&kind))) return ProcessFailureResponse::kNone;
  switch (kind) {
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED:
      return policy.ShouldReload(now) ? ProcessFailureResponse::kReload
                                      : ProcessFailureResponse::kShowErrorPage;
    case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED:
      return ProcessFailureResponse::kCloseWindow;
    default:
      // An unresponsive page, or a GPU, utility or frame process: the
      // engine recovers from these by itself or the page is still there.
      return ProcessFailureResponse::kNone;
  }
}

}  // namespace shellkit::win
