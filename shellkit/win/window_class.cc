/*
 * Describes one window class and registers it, so that windows created under its name have their
 * messages handled by ShellWindowProc.
 */
#include "shellkit/win/window_class.h"

namespace shellkit::win {

void RegisterShellWindowClass(HINSTANCE module) {
  auto icon = [module](int size) {
    return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(kAppIconResource), IMAGE_ICON,
                                         size, size, LR_DEFAULTCOLOR));
  };
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = ShellWindowProc;
  window_class.hInstance = module;
  window_class.hIcon = icon(GetSystemMetrics(SM_CXICON));
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour given as a class brush must be its index plus one, so that index 0 is not
  // taken for no brush.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = kShellWindowClass;
  window_class.hIconSm = icon(GetSystemMetrics(SM_CXSMICON));
  RegisterClassExW(&window_class);
}

}  // namespace shellkit::win
