/*
 * Collects an application's parts through chained setters and, separately, turns a configuration
 * into a checked context. BuildContext stops at the first failing check and returns its message
 * with a prefix naming the part at fault.
 */
#include "shellkit/core/app.h"

#include "shellkit/core/config_support.h"

namespace shellkit {

// Plugins add up in the order of the calls.
AppBuilder& AppBuilder::AddPlugin(Plugin plugin) {
  parts_.plugins.push_back(std::move(plugin));
  return *this;
}

// There is one slot for this hook, so a second call replaces the first; the page-load hook and
// command handler behave the same way.
AppBuilder& AppBuilder::Setup(SetupHook hook) {
  parts_.setup = std::move(hook);
  return *this;
}

AppBuilder& AppBuilder::OnPageLoad(PageLoadHook hook) {
  parts_.on_page_load = std::move(hook);
  return *this;
}

AppBuilder& AppBuilder::InvokeHandler(CommandHandler handler) {
  parts_.command_handler = std::move(handler);
  return *this;
}

std::expected<AppContext, std::string> BuildContext(const AppConfig& config) {
  std::expected<SemVer, std::string> version =
      ParseSemVer(config.identity.version);
  if (!version) return std::unexpected("invalid version: " + version.error());
  std::expected<void, std::string> supported = CheckSupported(config);
  if (!supported) {
    return std::unexpected("unsupported configuration: " + supported.error());
  }
  // A missing permission table is an error, whereas a missing capability table below counts as an
  // empty one.
  if (config.permissions == nullptr) {
    return std::unexpected("no permission table");
  }
  std::expected<PermissionChecker, std::string> permissions =
      PermissionChecker::Build(*config.permissions);
  if (!permissions) {
    return std::unexpected("invalid permission table: " + permissions.error());
  }
  std::expected<CapabilityPolicy, std::string> capabilities =
      CapabilityPolicy::Build(config.capabilities != nullptr ? *config.capabilities
                                                             : CapabilityTable{});
  if (!capabilities) {
    return std::unexpected("invalid capability table: " + capabilities.error());
  }
  // Reached only when every check has passed, so a context never holds a partly validated
  // configuration.
  return AppContext{config, std::move(*version), std::move(*permissions),
                    std::move(*capabilities)};
}

}  // namespace shellkit
