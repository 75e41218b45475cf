// The modules this shell does not offer: each of their commands answers with
// a refusal that says so, rather than "not found".
#include <array>
#include <span>

#include "shellkit/core/plugins/core_modules.h"

namespace shellkit {
namespace {

using std::string_view_literals::operator""sv;

struct UnsupportedModule {
  std::string_view module;
  std::string_view reason;
  std::span<const std::string_view> commands;
};

constexpr std::array kImage = {"from_bytes"sv, "from_path"sv, "new"sv, "rgba"sv,
                               "size"sv};
constexpr std::array kMenu = {"append"sv,
                              "create_default"sv,
                              "get"sv,
                              "insert"sv,
                              "is_checked"sv,
                              "is_enabled"sv,
                              "items"sv,
                              "new"sv,
                              "popup"sv,
                              "prepend"sv,
                              "remove"sv,
                              "remove_at"sv,
                              "set_accelerator"sv,
                              "set_as_app_menu"sv,
                              "set_as_help_menu_for_nsapp"sv,
                              "set_as_window_menu"sv,
                              "set_as_windows_menu_for_nsapp"sv,
                              "set_checked"sv,
                              "set_enabled"sv,
                              "set_icon"sv,
                              "set_text"sv,
                              "text"sv};
constexpr std::array kResources = {"close"sv};
constexpr std::array kTray = {"get_by_id"sv,
                              "new"sv,
                              "remove_by_id"sv,
                              "set_icon"sv,
                              "set_icon_as_template"sv,
                              "set_menu"sv,
                              "set_show_menu_on_left_click"sv,
                              "set_temp_dir_path"sv,
                              "set_title"sv,
                              "set_tooltip"sv,
                              "set_visible"sv};

constexpr std::array<UnsupportedModule, 4> kModules = {{
    {"image", "it keeps no native images", kImage},
    {"menu", "it shows no native menus", kMenu},
    {"resources", "it keeps no native resources for pages", kResources},
    {"tray", "it shows no tray icon", kTray},
}};

}  // namespace

void AddUnsupportedCommands(BuiltinRegistry& registry) {
  for (const UnsupportedModule& module : kModules) {
    for (std::string_view command : module.commands) {
      registry.Add(
          module.module, command,
          [reason = module.reason](const InvokeRequest& request,
                                   Responder responder, AppHandle&) {
            responder.Reject(NotSupportedText(request.command, reason));
          });
    }
  }
}

}  // namespace shellkit
