// Settings the shell cannot carry out are refused when the application
// context is built; the settings it does carry out build.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "native/app_config.h"
#include "shellkit/core/app.h"

namespace shellkit {
namespace {

using Change = std::function<void(WindowConfig&, SecurityConfig&)>;

// The shipped configuration with `change` applied to its window and security.
std::expected<AppContext, std::string> BuildChanged(const Change& change) {
  AppConfig config = orvane::AppConfiguration();
  std::vector<WindowConfig> windows(config.windows.begin(), config.windows.end());
  change(windows.front(), config.security);
  config.windows = windows;
  return BuildContext(config);
}

TEST(ConfigSupportTest, UnsupportedValuesAreRefusedAtContextBuild) {
  struct Case {
    Change change;
    std::string error;
  };
  const std::string kPrefix = "unsupported configuration: ";
  const std::vector<Case> cases = {
      {[](WindowConfig& w, SecurityConfig&) { w.focus = false; },
       "window \"main\": focus = false is not supported: a window takes the "
       "focus when it is shown"},
      {[](WindowConfig& w, SecurityConfig&) { w.incognito = true; },
       "window \"main\": incognito = true is not supported: web-view data is "
       "always kept in the data directory"},
      {[](WindowConfig& w, SecurityConfig&) { w.zoom_hotkeys = true; },
       "window \"main\": zoom_hotkeys = true is not supported: pages cannot be "
       "zoomed by keyboard or mouse wheel"},
      {[](WindowConfig& w, SecurityConfig&) { w.maximizable = false; },
       "window \"main\": maximizable = false is not supported: the shell "
       "cannot take away only the maximize button"},
      {[](WindowConfig& w, SecurityConfig&) { w.minimizable = false; },
       "window \"main\": minimizable = false is not supported: the shell "
       "cannot take away only the minimize button"},
      {[](WindowConfig&, SecurityConfig& s) {
         s.content_security_policy = "default-src 'self'";
       },
       "content_security_policy = \"default-src 'self'\" is not supported: "
       "local pages are served without a policy header"},
      {[](WindowConfig&, SecurityConfig& s) { s.freeze_prototype = true; },
       "freeze_prototype = true is not supported: object prototypes of pages "
       "are not frozen"},
  };
  for (const Case& c : cases) {
    std::expected<AppContext, std::string> context = BuildChanged(c.change);
    ASSERT_FALSE(context) << c.error;
    EXPECT_EQ(context.error(), kPrefix + c.error);
  }
}

TEST(ConfigSupportTest, SettingsTheBackendCarriesOutBuild) {
  struct Case {
    std::string name;
    Change change;
  };
  const std::vector<Case> cases = {
      {"hidden", [](WindowConfig& w, SecurityConfig&) { w.visible = false; }},
      {"maximized", [](WindowConfig& w, SecurityConfig&) { w.maximized = true; }},
      {"full screen",
       [](WindowConfig& w, SecurityConfig&) { w.fullscreen = true; }},
      {"fixed size", [](WindowConfig& w, SecurityConfig&) { w.resizable = false; }},
      {"not closable", [](WindowConfig& w, SecurityConfig&) { w.closable = false; }},
      {"no decorations",
       [](WindowConfig& w, SecurityConfig&) { w.decorations = false; }},
      {"no file drops", [](WindowConfig& w, SecurityConfig&) { w.drag_drop = false; }},
      {"absolute data directory",
       [](WindowConfig& w, SecurityConfig&) { w.data_directory = "/tmp/profile"; }},
  };
  for (const Case& c : cases) {
    std::expected<AppContext, std::string> context = BuildChanged(c.change);
    EXPECT_TRUE(context) << c.name << ": " << context.error();
  }
}

}  // namespace
}  // namespace shellkit
