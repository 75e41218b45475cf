#ifndef SHELLKIT_CORE_CONFIG_H_
#define SHELLKIT_CORE_CONFIG_H_

#include <string_view>

#include "shellkit/assets/assets.h"
#include "shellkit/core/page_capabilities.h"
#include "shellkit/core/permissions.h"

namespace shellkit {

struct Identity {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;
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
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool maximized = false;
  bool fullscreen = false;
  bool decorations = true;
  bool visible = true;
  bool focus = true;
  // Relative paths are placed under the user's data folder (see
  // ResolveDataDirectory); absolute ones are used as they stand.
  std::string_view data_directory;
  bool incognito = false;
  bool zoom_hotkeys = false;
  bool drag_drop = true;
};

struct SecurityConfig {
  // Empty: local pages are served without a Content-Security-Policy header.
  std::string_view content_security_policy;
  bool freeze_prototype = false;
};

struct IconConfig {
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
