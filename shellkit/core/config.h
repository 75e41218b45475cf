#ifndef SHELLKIT_CORE_CONFIG_H_
#define SHELLKIT_CORE_CONFIG_H_

#include <string_view>

#include "shellkit/assets/assets.h"
#include "shellkit/core/page_capabilities.h"
#include "shellkit/core/permissions.h"

namespace shellkit {

// Settings the shell cannot carry out are refused when the context is built
// (CheckSupported in config_support.h); their comments say which values.

struct Identity {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;
  // Package metadata for installers; nothing at run time reads it.
  std::string_view package_name;
  std::string_view package_author;
  std::string_view package_description;
};

struct WindowConfig {
  std::string_view label;
  // Path of the first page on the local origin.
  std::string_view url;
  std::string_view title;
  int width = 800;
  int height = 600;
  bool resizable = true;
  // Only true: no window loses just its maximize or minimize button.
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool maximized = false;
  bool fullscreen = false;
  bool decorations = true;
  bool visible = true;
  // Only true: a shown window takes the focus.
  bool focus = true;
  // Relative paths are placed under the user's data folder (see
  // ResolveDataDirectory); absolute ones are used as they stand.
  std::string_view data_directory;
  // Only false: web-view data is kept in the data directory.
  bool incognito = false;
  // Only false: page zoom by keyboard, wheel or pinch is off.
  bool zoom_hotkeys = false;
  bool drag_drop = true;
};

struct SecurityConfig {
  // Only empty: local pages are served without a Content-Security-Policy
  // header.
  std::string_view content_security_policy;
  // Only false.
  bool freeze_prototype = false;
};

struct IconConfig {
  // Icon files for installers; nothing at run time reads them.
  std::span<const std::string_view> bundle_icons;
  // 32 x 32 RGBA pixels, row-major, not premultiplied.
  std::span<const std::uint8_t> window_icon_rgba;
  int window_icon_size = 32;
};

struct AppConfig {
  Identity identity;
  std::span<const WindowConfig> windows;
  SecurityConfig security;
  IconConfig icons;
  const PermissionTable* permissions = nullptr;
  // What the engine may give which pages without asking; none means nothing.
  const CapabilityTable* capabilities = nullptr;
  const EmbeddedAssets* local_content = nullptr;
};

}  // namespace shellkit

#endif  // SHELLKIT_CORE_CONFIG_H_
