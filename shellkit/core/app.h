#ifndef SHELLKIT_CORE_APP_H_
#define SHELLKIT_CORE_APP_H_

#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "shellkit/core/builtins.h"
#include "shellkit/core/config.h"
#include "shellkit/core/host.h"
#include "shellkit/core/invoke.h"
#include "shellkit/core/page_capabilities.h"
#include "shellkit/core/permissions.h"
#include "shellkit/core/semver.h"

namespace shellkit {

// A facility of the framework: page-side scripts evaluated at document start
// of every top-level page (after the bridge), and built-in commands.
struct Plugin {
  std::string name;
  std::vector<std::string> page_scripts;
  std::function<void(BuiltinRegistry&)> register_commands;
};

// Called once, after the configured windows exist and before user input.
using SetupHook = std::function<std::expected<void, std::string>(AppHandle&)>;

enum class PageLoadEvent { kStarted, kFinished };
// Called on every page-load notification of every web view.
using PageLoadHook = std::function<void(WebviewWindow&, PageLoadEvent)>;

// Everything the application is made of, assembled before it runs.
struct AppParts {
  std::vector<Plugin> plugins;
  SetupHook setup;
  PageLoadHook on_page_load;
  CommandHandler command_handler;
};

class AppBuilder {
 public:
  AppBuilder& AddPlugin(Plugin plugin);
  AppBuilder& Setup(SetupHook hook);
  AppBuilder& OnPageLoad(PageLoadHook hook);
  AppBuilder& InvokeHandler(CommandHandler handler);
  AppParts Take() && { return std::move(parts_); }

 private:
  AppParts parts_;
};

// The configuration checked and compiled for running.
struct AppContext {
  AppConfig config;
  SemVer version;
  PermissionChecker permissions;
  CapabilityPolicy capabilities;
};

std::expected<AppContext, std::string> BuildContext(const AppConfig& config);

// Runs the application until its last window closes. Implemented by the
// platform backend.
std::expected<void, std::string> Run(AppParts parts, AppContext context);

// The version of this framework, answered by "plugin:app|shell_version".
inline constexpr std::string_view kShellVersion = "0.1.0";

}  // namespace shellkit

#endif  // SHELLKIT_CORE_APP_H_
