#include "shellkit/core/config_support.h"

#include <array>
#include <string_view>

namespace shellkit {
namespace {

struct WindowSetting {
  std::string_view name;
  std::string_view unsupported_value;
  bool (*is_unsupported)(const WindowConfig&);
  std::string_view reason;
};

constexpr std::array<WindowSetting, 5> kWindowSettings = {{
    {"focus", "false", [](const WindowConfig& w) { return !w.focus; },
     "a window takes the focus when it is shown"},
    {"incognito", "true", [](const WindowConfig& w) { return w.incognito; },
     "web-view data is always kept in the data directory"},
    {"zoom_hotkeys", "true", [](const WindowConfig& w) { return w.zoom_hotkeys; },
     "pages cannot be zoomed by keyboard or mouse wheel"},
    {"maximizable", "false", [](const WindowConfig& w) { return !w.maximizable; },
     "the shell cannot take away only the maximize button"},
    {"minimizable", "false", [](const WindowConfig& w) { return !w.minimizable; },
     "the shell cannot take away only the minimize button"},
}};

std::string Refusal(std::string_view setting, std::string_view value,
                    std::string_view reason) {
  return std::string(setting) + " = " + std::string(value) +
         " is not supported: " + std::string(reason);
}

}  // namespace

std::expected<void, std::string> CheckSupported(const AppConfig& config) {
  for (const WindowConfig& window : config.windows) {
    for (const WindowSetting& setting : kWindowSettings) {
      if (setting.is_unsupported(window)) {
        return std::unexpected(
            "window \"" + std::string(window.label) + "\": " +
            Refusal(setting.name, setting.unsupported_value, setting.reason));
      }
    }
  }
  if (!config.security.content_security_policy.empty()) {
    return std::unexpected(Refusal(
        "content_security_policy", "\"" +
        std::string(config.security.content_security_policy) + "\"",
        "local pages are served without a policy header"));
  }
  if (config.security.freeze_prototype) {
    return std::unexpected(Refusal("freeze_prototype", "true",
                                   "object prototypes of pages are not frozen"));
  }
  return {};
}

}  // namespace shellkit
