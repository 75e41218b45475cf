#ifndef SHELLKIT_CORE_PLUGINS_CORE_MODULES_H_
#define SHELLKIT_CORE_PLUGINS_CORE_MODULES_H_

#include <span>
#include <string_view>

#include "shellkit/core/app.h"
#include "shellkit/core/builtins.h"

namespace shellkit {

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
