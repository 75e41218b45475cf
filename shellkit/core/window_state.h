#ifndef SHELLKIT_CORE_WINDOW_STATE_H_
#define SHELLKIT_CORE_WINDOW_STATE_H_

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "shellkit/core/config.h"
#include "shellkit/core/host.h"

namespace shellkit {

// How the user left a window, kept between runs in the window's profile
// folder: its inner size in the normal state (neither maximized nor full
// screen) and whether it was maximized. Engine-neutral: every backend reads
// and sets the geometry, this file decides.
struct WindowState {
  int inner_width = 0;
  int inner_height = 0;
  bool maximized = false;

  bool operator==(const WindowState&) const = default;
};

// The geometry a window opens with.
struct StartGeometry {
  int inner_width = 0;
  int inner_height = 0;
  bool maximized = false;

  bool operator==(const StartGeometry&) const = default;
};

// The record's format version; a record of any other version is ignored.
inline constexpr int kWindowStateFormat = 1;
// The record's file name inside the window's profile folder.
inline constexpr std::string_view kWindowStateFileName = "window-state.json";
// A restored window is never smaller than this.
inline constexpr WebviewWindow::Size kSmallestRestoredSize{.width = 400, .height = 300};
// Sizes above this are taken for a damaged record (no screen is that large).
inline constexpr int kLargestPlausibleSide = 32767;

// The record's text.
std::string WindowStateText(const WindowState& state);

// The record read from its text, or why it cannot be used (damaged, of
// another format version, absurd values).
std::expected<WindowState, std::string> ParseWindowState(std::string_view text);

// What is recorded when a window closes: its normal-state inner size, and
// maximized also for a window closed in full screen (it comes back
// maximized, not in full screen).
WindowState StateAtClose(WebviewWindow::Size normal_inner_size, bool maximized, bool fullscreen);

// The geometry a window opens with. Without a usable record the
// configuration applies as it stands. A record's size is kept within
// `room`, the largest inner size that fits the work area of the monitor the
// window opens on (when known), and is at least kSmallestRestoredSize.
StartGeometry ChooseStartGeometry(const WindowConfig& config,
                                  const std::optional<WindowState>& saved,
                                  const std::optional<WebviewWindow::Size>& room);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_WINDOW_STATE_H_
