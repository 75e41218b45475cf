#ifndef SHELLKIT_WIN_CLOSE_FLOW_H_
#define SHELLKIT_WIN_CLOSE_FLOW_H_

#include <string_view>

namespace shellkit::win {

// How the window hears the page's answer when the runtime asks it to close.
// WebView2 has no call that asks a page to close, so the window asks the
// page to leave: it navigates to kLeaveAddress, which runs the page's
// beforeunload handler and, where the page asks, the engine's own
// leave/stay question. The navigation starting means the page (or the user)
// agreed; the navigation ending without success means the user chose to
// stay.
class CloseFlow {
 public:
  static constexpr std::wstring_view kLeaveAddress = L"about:blank";

  enum class Answer {
    kNone,      // nothing to do with closing
    kWaiting,   // the page is still being asked
    kAgreed,    // the page (or the user) let it go
    kStayed,    // the user chose to stay
  };

  // The page is asked (the window navigates to kLeaveAddress).
  void OnAsked() { asking_ = true; }
  // A navigation of the top-level document starts at `uri`.
  Answer OnNavigationStarting(std::wstring_view uri);
  // A navigation ended.
  Answer OnNavigationCompleted(bool success);

  bool asking() const { return asking_; }

 private:
  bool asking_ = false;
};

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_CLOSE_FLOW_H_
