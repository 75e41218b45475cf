// What WinWebviewWindow tells about its window, and the few changes to it
// that built-in commands make.

#include "shellkit/win/webview_window.h"
#include "shellkit/win/wide_text.h"

namespace shellkit::win {
namespace {

// Logical pixels at the window's DPI.
int Logical(int physical, HWND window) {
  // MulDiv keeps a 64-bit intermediate and rounds to the nearest integer instead of truncating. At
  // 144 DPI, 150 physical pixels become 150 * 96 / 144 = 100.
  return MulDiv(physical, USER_DEFAULT_SCREEN_DPI, static_cast<int>(GetDpiForWindow(window)));
}

LONG_PTR StyleOf(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE); }

}  // namespace

std::string WinWebviewWindow::title() const {
  if (window_ == nullptr) return {};
  int length = GetWindowTextLengthW(window_);
  // GetWindowTextW counts the terminating null in its limit and writes it, so the buffer has room
  // for one character more than the title. The resize below drops it again.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(window_, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return Utf8(text);
}

WebviewWindow::Size WinWebviewWindow::inner_size() const {
  if (window_ == nullptr) return {};
  RECT client{};
  GetClientRect(window_, &client);
  return {Logical(client.right - client.left, window_), Logical(client.bottom - client.top, window_)};
}

WebviewWindow::Size WinWebviewWindow::outer_size() const {
  if (window_ == nullptr) return {};
  RECT outer{};
  GetWindowRect(window_, &outer);
  return {Logical(outer.right - outer.left, window_), Logical(outer.bottom - outer.top, window_)};
}

WebviewWindow::Position WinWebviewWindow::inner_position() const {
  if (window_ == nullptr) return {};
  POINT origin{0, 0};
  // Maps the client area's top left corner to the screen. Both position queries return their
  // coordinates unscaled, unlike the size queries, which go through Logical.
  ClientToScreen(window_, &origin);
  return {origin.x, origin.y};
}

WebviewWindow::Position WinWebviewWindow::outer_position() const {
  if (window_ == nullptr) return {};
  RECT outer{};
  GetWindowRect(window_, &outer);
  return {outer.left, outer.top};
}

// The ratio of the window's DPI to 96: 144 DPI gives 1.5. Without a window the factor is the
// neutral 1.0.
double WinWebviewWindow::scale_factor() const {
  if (window_ == nullptr) return 1.0;
  return static_cast<double>(GetDpiForWindow(window_)) / USER_DEFAULT_SCREEN_DPI;
}

bool WinWebviewWindow::is_maximized() const { return window_ != nullptr && IsZoomed(window_); }
bool WinWebviewWindow::is_minimized() const { return window_ != nullptr && IsIconic(window_); }
bool WinWebviewWindow::is_focused() const {
  // Compares top-level windows, not keyboard focus, which may sit in a child window.
  return window_ != nullptr && GetForegroundWindow() == window_;
}
bool WinWebviewWindow::is_visible() const {
  return window_ != nullptr && IsWindowVisible(window_);
}
bool WinWebviewWindow::is_decorated() const {
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Testing for non-zero would also accept a
  // window with only a border.
  return window_ != nullptr && (StyleOf(window_) & WS_CAPTION) == WS_CAPTION;
}
bool WinWebviewWindow::is_resizable() const {
  return window_ != nullptr && (StyleOf(window_) & WS_THICKFRAME) != 0;
}
bool WinWebviewWindow::is_maximizable() const {
  return window_ != nullptr && (StyleOf(window_) & WS_MAXIMIZEBOX) != 0;
}
bool WinWebviewWindow::is_minimizable() const {
  return window_ != nullptr && (StyleOf(window_) & WS_MINIMIZEBOX) != 0;
}
bool WinWebviewWindow::is_closable() const {
  if (window_ == nullptr) return false;
  // Closing has no style bit of its own, so the state comes from the system menu. FALSE fetches
  // the menu as it is, where TRUE would reset it. A window without the menu counts as closable; a
  // menu without SC_CLOSE gives -1, which has MF_GRAYED set, and so counts as not closable.
  HMENU menu = GetSystemMenu(window_, FALSE);
  return menu == nullptr || (GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) == 0;
}
bool WinWebviewWindow::is_enabled() const {
  return window_ != nullptr && IsWindowEnabled(window_);
}

std::string WinWebviewWindow::theme() const {
  // The call's result is not looked at: when the registry value does not exist, this initial 1
  // stands and the answer is "light".
  DWORD light = 1;
  DWORD size = sizeof(light);
  RegGetValueW(HKEY_CURRENT_USER,
               L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
               L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  return light != 0 ? "light" : "dark";
}

std::optional<Monitor> WinWebviewWindow::current_monitor() const {
  if (window_ == nullptr) return std::nullopt;
  MONITORINFOEXW info{};
  // The size tells GetMonitorInfoW that it was given the extended structure, the one with the
  // szDevice name read below.
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &info)) {
    return std::nullopt;
  }
  // The rectangle is the whole monitor, not its work area, and x or y can be negative for a
  // monitor left of or above the primary one. The scale factor is taken from the window's DPI.
  return Monitor{.name = Utf8(info.szDevice),
                 .x = info.rcMonitor.left,
                 .y = info.rcMonitor.top,
                 .width = info.rcMonitor.right - info.rcMonitor.left,
                 .height = info.rcMonitor.bottom - info.rcMonitor.top,
                 .scale_factor = scale_factor()};
}

void WinWebviewWindow::ToggleMaximize() {
  if (window_ == nullptr) return;
  ShowWindow(window_, IsZoomed(window_) ? SW_RESTORE : SW_MAXIMIZE);
}

// Release builds keep the developer tools closed to the remote pages that
// may call this command.
std::expected<void, std::string> WinWebviewWindow::ToggleDevtools() {
#ifdef NDEBUG
  return std::unexpected("the developer tools are only available in debug builds");
#else
  if (!webview_) return std::unexpected("the window is closed");
  // The engine has no call that closes them again.
  webview_->OpenDevToolsWindow();
  return {};
#endif
}

}  // namespace shellkit::win
