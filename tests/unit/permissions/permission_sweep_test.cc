// The product's permission rule, checked call by call through the router:
// every allowed command from every kind of page, in "main" and another window.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "native/build_settings.h"
#include "native/permission_table.h"
#include "shellkit/core/router.h"
#include "shellkit/url/url.h"
#include "tests/unit/fakes/call.h"
#include "tests/unit/fakes/fake_app.h"

namespace orvane {
namespace {

using shellkit::BuiltinRegistry;
using shellkit::CallerPage;
using shellkit::CommandRouter;
using shellkit::Json;
using shellkit::PageKind;
using shellkit::PermissionChecker;
using shellkit::Responder;
using shellkit::testing::FakeApp;
using shellkit::testing::Route;

const std::string kDomain = build::kProductDomain;

// The commands the rule allows, by module, as the product documents them.
const std::map<std::string, std::vector<std::string>> kDocumentedCommands = {
    {"app",
     {"bundle_type", "identifier", "name", "register_listener",
      "remove_listener", "shell_version", "version"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"menu",
     {"append",
      "create_default",
      "get",
      "insert",
      "is_checked",
      "is_enabled",
      "items",
      "new",
      "popup",
      "prepend",
      "remove",
      "remove_at",
      "set_accelerator",
      "set_as_app_menu",
      "set_as_help_menu_for_nsapp",
      "set_as_window_menu",
      "set_as_windows_menu_for_nsapp",
      "set_checked",
      "set_enabled",
      "set_icon",
      "set_text",
      "text"}},
    {"opener", {"open_url", "reveal_item_in_dir"}},
    {"path",
     {"basename", "dirname", "extname", "is_absolute", "join", "normalize",
      "resolve", "resolve_directory"}},
    {"resources", {"close"}},
    {"tray",
     {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
      "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path",
      "set_title", "set_tooltip", "set_visible"}},
    {"webview",
     {"get_all_webviews", "internal_toggle_devtools", "webview_position",
      "webview_size"}},
    {"window",
     {"available_monitors",
      "current_monitor",
      "cursor_position",
      "get_all_windows",
      "inner_position",
      "inner_size",
      "internal_toggle_maximize",
      "is_always_on_top",
      "is_closable",
      "is_decorated",
      "is_enabled",
      "is_focused",
      "is_fullscreen",
      "is_maximizable",
      "is_maximized",
      "is_minimizable",
      "is_minimized",
      "is_resizable",
      "is_visible",
      "monitor_from_point",
      "outer_position",
      "outer_size",
      "primary_monitor",
      "scale_factor",
      "theme",
      "title"}},
};

// Commands that no page may call.
const std::string kNeverAllowed[] = {
    "plugin:opener|open_path",
    "plugin:window|close",
    "plugin:window|set_size",
    "plugin:window|start_dragging",
    "plugin:webview|create_webview_window",
    "plugin:webview|clear_all_browsing_data",
    "plugin:app|app_hide",
};

std::set<std::string> TableCommands() {
  std::set<std::string> names;
  for (const shellkit::PermissionRule& rule : Permissions().rules) {
    for (const shellkit::CommandSet& set : rule.allow) {
      for (std::string_view command : set.commands) {
        names.insert("plugin:" + std::string(set.module) + "|" +
                     std::string(command));
      }
    }
  }
  return names;
}

std::set<std::string> DocumentedCommands() {
  std::set<std::string> names;
  for (const auto& [module, commands] : kDocumentedCommands) {
    for (const std::string& command : commands) {
      names.insert("plugin:" + module + "|" + command);
    }
  }
  return names;
}

TEST(PermissionTableTest, AllowsExactlyTheNinetyDocumentedCommands) {
  std::set<std::string> table = TableCommands();
  EXPECT_EQ(table.size(), 90u);
  EXPECT_EQ(table, DocumentedCommands());
  for (const std::string& name : kNeverAllowed)
    EXPECT_FALSE(table.contains(name)) << name;
}

struct Page {
  std::string name;
  PageKind kind;
  std::string url;
};

std::vector<Page> Pages() {
  auto remote = [](std::string name, std::string url) {
    return Page{std::move(name), PageKind::kRemote, std::move(url)};
  };
  return {
      {"local start page", PageKind::kLocal, "shellkit://localhost/index.html"},
      remote("www host",
             "https://www." + kDomain + "/p/home?tab=3&x=%20#models"),
      remote("bare domain", "https://" + kDomain + "/p/home?q=1#top"),
      remote("deep subdomain",
             "https://cad.eu." + kDomain + "/help?lang=zh#part-2"),
      remote("http www host", "http://www." + kDomain + "/p/home"),
      remote("http bare domain", "http://" + kDomain + "/p/home?q=1#top"),
      remote("domain text without a dot", "https://evil" + kDomain + "/p/home"),
      remote("domain as a prefix",
             "https://www." + kDomain + ".example.net/p/home"),
      remote("QA deployment",
             "https://" + std::string(build::kQaHost) + "/p/home?q=1#f"),
      remote("development deployment",
             "https://" + std::string(build::kDevHost) + "/p/home"),
      remote("local development server", build::kLocalDefaultUrl),
      remote("another site", "https://example.com/p/home"),
  };
}

// The rule, stated independently of the address patterns: the window "main",
// and the local start page or an https page whose host is the product
// domain, its www host or any subdomain of it.
bool RuleAllows(const Page& page, std::string_view window) {
  if (window != "main") return false;
  if (page.kind == PageKind::kLocal) return true;
  std::optional<shellkit::Url> url = shellkit::Url::Parse(page.url);
  if (!url) return false;
  std::string host = url->hostname();
  return url->scheme() == "https" &&
         (host == kDomain || host.ends_with("." + kDomain));
}

class PermissionSweepTest : public ::testing::Test {
 protected:
  PermissionSweepTest()
      : checker_(PermissionChecker::Build(Permissions()).value()),
        router_(checker_, registry_, nullptr) {
    // Every command answers with its own name, so a call that runs shows.
    auto add = [this](const std::string& full_name) {
      std::string module = full_name.substr(7, full_name.find('|') - 7);
      std::string command = full_name.substr(full_name.find('|') + 1);
      registry_.Add(module, command,
                    [this](const shellkit::InvokeRequest& request,
                           Responder responder, shellkit::AppHandle&) {
                      ++runs_;
                      responder.Resolve("ran " + request.command);
                    });
    };
    for (const std::string& name : DocumentedCommands()) add(name);
    for (const std::string& name : kNeverAllowed) add(name);
  }

  PermissionChecker checker_;
  BuiltinRegistry registry_;
  CommandRouter router_;
  FakeApp app_;
  int runs_ = 0;
};

TEST_F(PermissionSweepTest, EveryCommandFromEveryPageInEveryWindow) {
  const std::string kWindows[] = {"main", "secondary"};
  int calls = 0;
  int allowed = 0;
  std::set<std::string> admitted_pages;
  for (const std::string& command : TableCommands()) {
    for (const Page& page : Pages()) {
      for (const std::string& window : kWindows) {
        CallerPage caller{
            .window_label = window, .kind = page.kind, .url = page.url};
        Responder::Reply reply = Route(router_, app_, command, caller);
        ++calls;
        if (RuleAllows(page, window)) {
          ++allowed;
          admitted_pages.insert(page.name);
          EXPECT_EQ(reply, Responder::Reply("ran " + command))
              << command << " from " << page.url << " in " << window;
        } else {
          EXPECT_EQ(reply, Responder::Reply(std::unexpected(
                               shellkit::CommandNotAllowedText(command))))
              << command << " from " << page.url << " in " << window;
        }
      }
    }
  }
  EXPECT_EQ(runs_, allowed);
  // The oracle admits the local page and the three https patterns only.
  EXPECT_EQ(admitted_pages,
            (std::set<std::string>{"local start page", "www host",
                                   "bare domain", "deep subdomain"}));
  EXPECT_EQ(calls, 90 * static_cast<int>(Pages().size()) * 2);
  RecordProperty("sweep_calls", calls);
  RecordProperty("sweep_allowed", allowed);
}

TEST_F(PermissionSweepTest, CommandsOutsideTheTableAreRefusedEverywhere) {
  for (const std::string& command : kNeverAllowed) {
    for (const Page& page : Pages()) {
      for (const std::string window : {"main", "secondary"}) {
        CallerPage caller{
            .window_label = window, .kind = page.kind, .url = page.url};
        EXPECT_EQ(Route(router_, app_, command, caller),
                  Responder::Reply(std::unexpected(
                      shellkit::CommandNotAllowedText(command))))
            << command << " from " << page.url << " in " << window;
      }
    }
  }
  EXPECT_EQ(runs_, 0);
}

}  // namespace
}  // namespace orvane
