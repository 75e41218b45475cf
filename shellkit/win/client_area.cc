#include "shellkit/win/client_area.h"

namespace shellkit::win {

DWORD WindowStyle(bool resizable, bool maximizable, bool minimizable, bool decorations) {
  if (!decorations) return WS_POPUP;
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  if (resizable) style |= WS_THICKFRAME;
  if (resizable && maximizable) style |= WS_MAXIMIZEBOX;
  if (minimizable) style |= WS_MINIMIZEBOX;
  return style;
}

SIZE OuterSizeForClientArea(int width, int height, DWORD style, UINT dpi) {
  RECT rect{0, 0, MulDiv(width, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI),
            MulDiv(height, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI)};
  AdjustWindowRectExForDpi(&rect, style, FALSE, 0, dpi);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace shellkit::win
