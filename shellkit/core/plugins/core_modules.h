#ifndef SHELLKIT_CORE_PLUGINS_CORE_MODULES_H_
#define SHELLKIT_CORE_PLUGINS_CORE_MODULES_H_

#include <array>
#include <span>
#include <string_view>

#include "shellkit/core/app.h"
#include "shellkit/core/builtins.h"
#include "shellkit/core/permissions.h"

namespace shellkit {

// The commands each core module registers, by bare name. A permission table
// refers to these lists instead of repeating the names.
namespace core_module_commands {

using std::string_view_literals::operator""sv;

inline constexpr std::array kApp = {
    "bundle_type"sv,     "identifier"sv,    "name"sv,   "register_listener"sv,
    "remove_listener"sv, "shell_version"sv, "version"sv};
inline constexpr std::array kEvent = {"emit"sv, "emit_to"sv, "listen"sv,
                                      "unlisten"sv};
inline constexpr std::array kImage = {"from_bytes"sv, "from_path"sv, "new"sv,
                                      "rgba"sv, "size"sv};
inline constexpr std::array kMenu = {"append"sv,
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
inline constexpr std::array kPath = {"basename"sv,    "dirname"sv,
                                     "extname"sv,     "is_absolute"sv,
                                     "join"sv,        "normalize"sv,
                                     "resolve"sv,     "resolve_directory"sv};
inline constexpr std::array kResources = {"close"sv};
inline constexpr std::array kTray = {"get_by_id"sv,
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
inline constexpr std::array kWebview = {
    "get_all_webviews"sv, "internal_toggle_devtools"sv, "webview_position"sv,
    "webview_size"sv};
inline constexpr std::array kWindow = {"available_monitors"sv,
                                       "current_monitor"sv,
                                       "cursor_position"sv,
                                       "get_all_windows"sv,
                                       "inner_position"sv,
                                       "inner_size"sv,
                                       "internal_toggle_maximize"sv,
                                       "is_always_on_top"sv,
                                       "is_closable"sv,
                                       "is_decorated"sv,
                                       "is_enabled"sv,
                                       "is_focused"sv,
                                       "is_fullscreen"sv,
                                       "is_maximizable"sv,
                                       "is_maximized"sv,
                                       "is_minimizable"sv,
                                       "is_minimized"sv,
                                       "is_resizable"sv,
                                       "is_visible"sv,
                                       "monitor_from_point"sv,
                                       "outer_position"sv,
                                       "outer_size"sv,
                                       "primary_monitor"sv,
                                       "scale_factor"sv,
                                       "theme"sv,
                                       "title"sv};

}  // namespace core_module_commands

inline constexpr CommandSet kAppCommands = {"app", core_module_commands::kApp};
inline constexpr CommandSet kEventCommands = {"event",
                                              core_module_commands::kEvent};
inline constexpr CommandSet kImageCommands = {"image",
                                              core_module_commands::kImage};
inline constexpr CommandSet kMenuCommands = {"menu", core_module_commands::kMenu};
inline constexpr CommandSet kPathCommands = {"path", core_module_commands::kPath};
inline constexpr CommandSet kResourcesCommands = {
    "resources", core_module_commands::kResources};
inline constexpr CommandSet kTrayCommands = {"tray", core_module_commands::kTray};
inline constexpr CommandSet kWebviewCommands = {"webview",
                                                core_module_commands::kWebview};
inline constexpr CommandSet kWindowCommands = {"window",
                                               core_module_commands::kWindow};

// Every command CoreModulesPlugin registers.
inline constexpr std::array kCoreModuleCommands = {
    kAppCommands,       kEventCommands, kImageCommands,
    kMenuCommands,      kPathCommands,  kResourcesCommands,
    kTrayCommands,      kWebviewCommands, kWindowCommands};

// The built-in commands of the core modules:
// - app: identity, shell version, bundle type (null: the shell is not run
//   from an installer bundle) and listener registration (accepted; the
//   shell raises no application-level events);
// - window, webview: read-only queries on a window (the caller's, or the one
//   named by the member "label"), maximize toggling and developer tools
//   (the backend decides; the GTK one opens them in debug builds only).
//   Monitors come from the platform (first listed stands for the primary
//   one); "cursor_position" refuses as not supported, since the pointer's
//   place on the screen is not known under Wayland;
// - path: Node-style POSIX path texts, and "resolve_directory" with
//   {directory: <name>, path?: <text>}, where the name is one of
//   Platform::UserDirectory's or "app_config", "app_data", "app_local_data",
//   "app_cache", "app_log" (the matching user folder, then the identifier);
// - event: page listeners per window and delivery between pages;
// - image, menu, resources, tray: every command refuses with
//   "<command> is not supported by this shell (<reason>)".
Plugin CoreModulesPlugin();

// The modules' parts, registered by CoreModulesPlugin.
void AddAppCommands(BuiltinRegistry& registry);
void AddWindowCommands(BuiltinRegistry& registry);
void AddWebviewCommands(BuiltinRegistry& registry);
void AddPathCommands(BuiltinRegistry& registry);
void AddEventCommands(BuiltinRegistry& registry);
void AddUnsupportedCommands(BuiltinRegistry& registry);

// The refusal of a command this shell does not offer.
std::string NotSupportedText(std::string_view command, std::string_view reason);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_PLUGINS_CORE_MODULES_H_
