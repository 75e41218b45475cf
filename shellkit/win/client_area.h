#ifndef SHELLKIT_WIN_CLIENT_AREA_H_
#define SHELLKIT_WIN_CLIENT_AREA_H_

#include "shellkit/win/windows_api.h"

namespace shellkit::win {

// The window styles of a top-level window from the configuration's
// switches: a resizable window has a sizing frame and a maximize box.
DWORD WindowStyle(bool resizable, bool maximizable, bool minimizable, bool decorations);

// The outer size of a window of `style` whose client area is `width` x
// `height` logical pixels at `dpi` (96 is 100 %).
SIZE OuterSizeForClientArea(int width, int height, DWORD style, UINT dpi);

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_CLIENT_AREA_H_
