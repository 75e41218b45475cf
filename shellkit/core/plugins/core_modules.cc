#include "shellkit/core/plugins/core_modules.h"

namespace shellkit {

Plugin CoreModulesPlugin() {
  Plugin plugin;
  plugin.name = "core";
  plugin.register_commands = [](BuiltinRegistry& registry) {
    AddAppCommands(registry);
    AddWindowCommands(registry);
    AddWebviewCommands(registry);
    AddPathCommands(registry);
    AddEventCommands(registry);
    AddUnsupportedCommands(registry);
  };
  return plugin;
}

std::string NotSupportedText(std::string_view command,
                             std::string_view reason) {
  return std::string(command) + " is not supported by this shell (" +
         std::string(reason) + ")";
}

}  // namespace shellkit
