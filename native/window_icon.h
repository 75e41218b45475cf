#ifndef NATIVE_WINDOW_ICON_H_
#define NATIVE_WINDOW_ICON_H_

#include <cstdint>
#include <span>

namespace orvane {

// The main window's icon: 32 x 32 pixels, RGBA, row-major, not
// premultiplied (native/icons-3dshape/window-icon-32x32.rgba).
std::span<const std::uint8_t, 4096> WindowIconRgba();

}  // namespace orvane

#endif  // NATIVE_WINDOW_ICON_H_
