#ifndef SHELLKIT_WIN_NAVIGATION_RULES_H_
#define SHELLKIT_WIN_NAVIGATION_RULES_H_

#include <optional>
#include <string>

#include "shellkit/win/webview2.h"

namespace shellkit::win {

// Cancels a top-level navigation to a file: address (files dropped on the
// page must never replace it). True when it was cancelled.
bool RefuseFileNavigation(ICoreWebView2NavigationStartingEventArgs* args);

// Keeps a request for a new window (window.open, a target=_blank link the
// page scripts let through) in the one window: no window opens; an http or
// https address is returned, to be loaded in the window itself.
std::optional<std::string> KeepNewWindowInWindow(ICoreWebView2NewWindowRequestedEventArgs* args);

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_NAVIGATION_RULES_H_
