// The window's geometry as the runtime keeps it between runs: the room the
// monitor's work area leaves, the size and state it opens with, and its
// inner size in the normal state.

#include "shellkit/win/client_area.h"
#include "shellkit/win/webview_window.h"

namespace shellkit::win {
namespace {

int Logical(int physical, UINT dpi) {
  return MulDiv(physical, USER_DEFAULT_SCREEN_DPI, static_cast<int>(dpi));
}

// The width and height the frame of `window` adds to its client area, in
// physical pixels.
SIZE FrameOf(HWND window) {
  RECT outer{};
  RECT client{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  return {(outer.right - outer.left) - (client.right - client.left),
          (outer.bottom - outer.top) - (client.bottom - client.top)};
}

}  // namespace

std::optional<WebviewWindow::Size> WinWebviewWindow::inner_room() const {
  if (window_ == nullptr) return std::nullopt;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return std::nullopt;
  }
  SIZE frame = FrameOf(window_);
  UINT dpi = GetDpiForWindow(window_);
  int width = (monitor.rcWork.right - monitor.rcWork.left) - frame.cx;
  int height = (monitor.rcWork.bottom - monitor.rcWork.top) - frame.cy;
  if (width <= 0 || height <= 0) return std::nullopt;
  return Size{Logical(width, dpi), Logical(height, dpi)};
}

void WinWebviewWindow::SetStartGeometry(const StartGeometry& geometry) {
  if (window_ == nullptr) return;
  DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
  SIZE outer = OuterSizeForClientArea(geometry.inner_width, geometry.inner_height, style,
                                      GetDpiForWindow(window_));
  SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  start_maximized_ = geometry.maximized;
}

WebviewWindow::Size WinWebviewWindow::normal_inner_size() const {
  if (window_ == nullptr) return {};
  // Full screen keeps the placement it had before; otherwise the window's
  // own placement holds its normal (restored) rectangle.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  if (fullscreen_) {
    placement = placement_before_fullscreen_;
  } else if (!GetWindowPlacement(window_, &placement)) {
    return {};
  }
  const RECT& normal = placement.rcNormalPosition;
  // The frame of the normal state's style (full screen takes the frame away).
  DWORD style = static_cast<DWORD>(fullscreen_ ? style_before_fullscreen_
                                               : GetWindowLongPtrW(window_, GWL_STYLE));
  UINT dpi = GetDpiForWindow(window_);
  RECT frame_rect{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&frame_rect, style, FALSE, 0, dpi);
  SIZE frame{frame_rect.right - frame_rect.left, frame_rect.bottom - frame_rect.top};
  return {Logical((normal.right - normal.left) - frame.cx, dpi),
          Logical((normal.bottom - normal.top) - frame.cy, dpi)};
}

}  // namespace shellkit::win
