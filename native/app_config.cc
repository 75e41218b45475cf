/*
 * Puts together the one configuration record the shell starts from, joining build-time constants
 * with the tables that other files own. The permission, capability and content tables are linked
 * by address, so they have to outlive the record.
 */
#include "native/app_config.h"

#include <array>
#include <string_view>

#include "native/build_settings.h"
#include "native/capability_table.h"
#include "native/local_content.h"
#include "native/permission_table.h"
#include "native/window_icon.h"

namespace orvane {
namespace {

using std::string_view_literals::operator""sv;

constexpr std::string_view kProductName = build::kProductName;

// The label ties this window to the rest of the program: the permission rule names "main", and the
// start-up hook looks the window up by it. A new label here alone would leave the window outside
// that rule and on its local start page.
const std::array<shellkit::WindowConfig, 1> kWindows = {{{
    .label = "main",
    .url = "index.html",
    .title = kProductName,
    .width = 800,
    .height = 600,
    .resizable = true,
    .maximizable = true,
    .minimizable = true,
    .closable = true,
    .maximized = false,
    .fullscreen = false,
    .decorations = true,
    .visible = true,
    .focus = true,
    .data_directory = "orvane-session-3dshape",
    .incognito = false,
    .zoom_hotkeys = false,
    .drag_drop = true,
}}};

constexpr std::array kBundleIcons = {
    "icons-3dshape/32x32.png"sv, "icons-3dshape/128x128.png"sv,
    "icons-3dshape/128x128@2x.png"sv, "icons-3dshape/icon.icns"sv,
    "icons-3dshape/icon.ico"sv};

}  // namespace

const shellkit::AppConfig& AppConfiguration() {
  // Built on the first call, which Start makes on its start-up thread, and kept until exit. The
  // icon size has to agree with the pixel data: 32 x 32 x 4 bytes = 4096, the fixed extent of
  // WindowIconRgba().
  static const shellkit::AppConfig config = {
      .identity = {.product_name = kProductName,
                   .version = build::kVersion,
                   .identifier = build::kIdentifier,
                   .package_name = build::kPackageName,
                   .package_author = "you",
                   .package_description = "A Shell App"},
      .windows = kWindows,
      .security = {.content_security_policy = "", .freeze_prototype = false},
      .icons = {.bundle_icons = kBundleIcons,
                .window_icon_rgba = WindowIconRgba(),
                .window_icon_size = 32},
      .permissions = &Permissions(),
      .capabilities = &Capabilities(),
      .local_content = &LocalContent(),
  };
  return config;
}

}  // namespace orvane
