#ifndef SHELLKIT_CORE_PLUGINS_MODULE_ARGS_H_
#define SHELLKIT_CORE_PLUGINS_MODULE_ARGS_H_

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shellkit/core/host.h"
#include "shellkit/core/invoke.h"

// Argument readers shared by the core modules. Their error texts follow
// StringArg: "invalid args `<key>` for command `<command>`: <cause>".
namespace shellkit::module_args {

std::string InvalidArgText(const InvokeRequest& request, std::string_view key,
                           std::string_view cause);

// The member `key` of the arguments object; null when absent.
const Json* Member(const InvokeRequest& request, std::string_view key);

// A text member that may be missing (or null).
std::expected<std::optional<std::string>, std::string> OptionalString(
    const InvokeRequest& request, std::string_view key);

// A list of texts.
std::expected<std::vector<std::string>, std::string> StringList(
    const InvokeRequest& request, std::string_view key);

std::expected<double, std::string> Number(const InvokeRequest& request,
                                          std::string_view key);

// The window named by the optional member "label", else the caller's.
std::expected<WebviewWindow*, std::string> TargetWindow(
    const InvokeRequest& request, AppHandle& app);

std::string WindowNotFoundText(std::string_view label);

}  // namespace shellkit::module_args

#endif  // SHELLKIT_CORE_PLUGINS_MODULE_ARGS_H_
