/*
 * Defines the permission table at namespace scope, each object built from the ones above it:
 * domain patterns, then the rule, then the table. The same patterns are lent to the capability
 * table.
 */
#include "native/permission_table.h"

#include <array>
#include <string>
#include <string_view>

#include "native/build_settings.h"
#include "shellkit/core/plugins/core_modules.h"
#include "shellkit/core/plugins/opener.h"

namespace orvane {
namespace {

using std::string_view_literals::operator""sv;

// Every command of the core modules and of the opener.
constexpr std::array kAllowed = {
    shellkit::kAppCommands,     shellkit::kEventCommands,
    shellkit::kImageCommands,   shellkit::kMenuCommands,
    shellkit::kOpenerCommands,  shellkit::kPathCommands,
    shellkit::kResourcesCommands, shellkit::kTrayCommands,
    shellkit::kWebviewCommands, shellkit::kWindowCommands};

constexpr std::array kWindows = {"main"sv};

// These strings are built at program start, and kRemoteUrls holds views into them. They must
// therefore stay above it and never be changed.
const std::string kWwwPattern = "https://www." + std::string(build::kProductDomain) + "/*";
const std::string kBarePattern = "https://" + std::string(build::kProductDomain) + "/*";
const std::string kSubdomainPattern = "https://*." + std::string(build::kProductDomain) + "/*";
const std::array<std::string_view, 3> kRemoteUrls = {kWwwPattern, kBarePattern,
                                                      kSubdomainPattern};

// URLs the opener may be asked to open; a file: URL, for example, matches none of these patterns.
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

// The span refers to an array filled during static initialisation, so another file's static
// initialiser must not call this. The capability table calls it from inside a function.
std::span<const std::string_view> ProductPageUrls() { return kRemoteUrls; }

}  // namespace orvane
