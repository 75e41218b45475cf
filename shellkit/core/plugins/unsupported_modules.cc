// The modules this shell does not offer: each of their commands answers with
// a refusal that says so, rather than "not found".
#include <array>

#include "shellkit/core/plugins/core_modules.h"

namespace shellkit {
namespace {

struct UnsupportedModule {
  CommandSet commands;
  std::string_view reason;
};

constexpr std::array<UnsupportedModule, 4> kModules = {{
    {kImageCommands, "it keeps no native images"},
    {kMenuCommands, "it shows no native menus"},
    {kResourcesCommands, "it keeps no native resources for pages"},
    {kTrayCommands, "it shows no tray icon"},
}};

}  // namespace

void AddUnsupportedCommands(BuiltinRegistry& registry) {
  for (const UnsupportedModule& module : kModules) {
    for (std::string_view command : module.commands.commands) {
      registry.Add(
          module.commands.module, command,
          [reason = module.reason](const InvokeRequest& request,
                                   Responder responder, AppHandle&) {
            responder.Reject(NotSupportedText(request.command, reason));
          });
    }
  }
}

}  // namespace shellkit
