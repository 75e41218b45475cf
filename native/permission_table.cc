#include "native/permission_table.h"

#include <array>
#include <string>
#include <string_view>

#include "native/build_settings.h"

namespace orvane {
namespace {

using std::string_view_literals::operator""sv;

constexpr std::array kApp = {"bundle_type"sv, "identifier"sv, "name"sv,
                             "register_listener"sv, "remove_listener"sv,
                             "shell_version"sv, "version"sv};
constexpr std::array kEvent = {"emit"sv, "emit_to"sv, "listen"sv, "unlisten"sv};
constexpr std::array kImage = {"from_bytes"sv, "from_path"sv, "new"sv, "rgba"sv,
                               "size"sv};
constexpr std::array kMenu = {
    "append"sv,         "create_default"sv,
    "get"sv,            "insert"sv,
    "is_checked"sv,     "is_enabled"sv,
    "items"sv,          "new"sv,
    "popup"sv,          "prepend"sv,
    "remove"sv,         "remove_at"sv,
    "set_accelerator"sv, "set_as_app_menu"sv,
    "set_as_help_menu_for_nsapp"sv, "set_as_window_menu"sv,
    "set_as_windows_menu_for_nsapp"sv, "set_checked"sv,
    "set_enabled"sv,    "set_icon"sv,
    "set_text"sv,       "text"sv};
constexpr std::array kOpener = {"open_url"sv, "reveal_item_in_dir"sv};
constexpr std::array kPath = {"basename"sv, "dirname"sv, "extname"sv,
                              "is_absolute"sv, "join"sv, "normalize"sv,
                              "resolve"sv, "resolve_directory"sv};
constexpr std::array kResources = {"close"sv};
constexpr std::array kTray = {"get_by_id"sv, "new"sv, "remove_by_id"sv,
                              "set_icon"sv, "set_icon_as_template"sv,
                              "set_menu"sv, "set_show_menu_on_left_click"sv,
                              "set_temp_dir_path"sv, "set_title"sv,
                              "set_tooltip"sv, "set_visible"sv};
constexpr std::array kWebview = {"get_all_webviews"sv,
                                 "internal_toggle_devtools"sv,
                                 "webview_position"sv, "webview_size"sv};
constexpr std::array kWindow = {
    "available_monitors"sv, "current_monitor"sv,  "cursor_position"sv,
    "get_all_windows"sv,    "inner_position"sv,   "inner_size"sv,
    "internal_toggle_maximize"sv, "is_always_on_top"sv, "is_closable"sv,
    "is_decorated"sv,       "is_enabled"sv,       "is_focused"sv,
    "is_fullscreen"sv,      "is_maximizable"sv,   "is_maximized"sv,
    "is_minimizable"sv,     "is_minimized"sv,     "is_resizable"sv,
    "is_visible"sv,         "monitor_from_point"sv, "outer_position"sv,
    "outer_size"sv,         "primary_monitor"sv,  "scale_factor"sv,
    "theme"sv,              "title"sv};

const std::array<shellkit::CommandSet, 10> kAllowed = {{
    {"app", kApp},
    {"event", kEvent},
    {"image", kImage},
    {"menu", kMenu},
    {"opener", kOpener},
    {"path", kPath},
    {"resources", kResources},
    {"tray", kTray},
    {"webview", kWebview},
    {"window", kWindow},
}};

constexpr std::array kWindows = {"main"sv};

const std::string kWwwPattern = "https://www." + std::string(build::kProductDomain) + "/*";
const std::string kBarePattern = "https://" + std::string(build::kProductDomain) + "/*";
const std::string kSubdomainPattern = "https://*." + std::string(build::kProductDomain) + "/*";
const std::array<std::string_view, 3> kRemoteUrls = {kWwwPattern, kBarePattern,
                                                      kSubdomainPattern};

constexpr std::array kOpenerScope = {"mailto:*"sv, "tel:*"sv, "http://*"sv, "https://*"sv};

const std::array<shellkit::PermissionRule, 1> kRules = {{{
    .windows = kWindows,
    .local_pages = true,
    .remote_urls = kRemoteUrls,
    .allow = kAllowed,
    .deny = {},
}}};

const shellkit::PermissionTable kTable = {
    .rules = kRules,
    .opener_url_scope = {.allow = kOpenerScope, .deny = {}},
};

}  // namespace

const shellkit::PermissionTable& Permissions() { return kTable; }

std::span<const std::string_view> ProductPageUrls() { return kRemoteUrls; }

}  // namespace orvane
