#ifndef SHELLKIT_WIN_CLOSE_FLOW_H_
#define SHELLKIT_WIN_CLOSE_FLOW_H_

#include <string_view>

namespace shellkit::win {

// How a close request of the user (the close button, Alt+F4) gives the page
// its say. WebView2 has no call that asks a page to close, so the window
// asks the page to leave: it navigates to kLeaveAddress, which runs the
// page's beforeunload handler and, where the page asks, the engine's own
// leave/stay question. The navigation starting means the page (or the user)
// agreed: the window closes. The navigation ending without success means the
// user chose to stay: the request is over.
class CloseFlow {
 public:
  static constexpr std::wstring_view kLeaveAddress = L"about:blank";

  enum class Action {
    kAskPage,    // navigate to kLeaveAddress
    kWait,       // the page is being asked
    kCloseNow,   // destroy the window
    kGoOn,       // nothing to do with closing
  };

  // A close request; kCloseNow when there is no page to ask.
  Action OnCloseRequest(bool page_shown);
  // A navigation of the top-level document starts at `uri`.
  Action OnNavigationStarting(std::wstring_view uri);
  // A navigation ended.
  void OnNavigationCompleted(bool success);

  bool asking() const { return asking_; }

 private:
  bool asking_ = false;
};

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_CLOSE_FLOW_H_
