#include <gtest/gtest.h>

#include <array>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "native/permission_table.h"
#include "shellkit/core/plugins/core_modules.h"
#include "shellkit/core/plugins/opener.h"
#include "tests/unit/fakes/call.h"
#include "tests/unit/fakes/fake_app.h"

namespace shellkit {
namespace {

using testing::Call;
using testing::FakeApp;

AppConfig TestConfig() {
  AppConfig config;
  config.identity = Identity{.product_name = "Product Ä",
                             .version = "3.4.5-rc.1",
                             .identifier = "org.example.product",
                             .package_name = "pkg",
                             .package_author = "author",
                             .package_description = "description"};
  return config;
}

class AppModuleTest : public ::testing::Test {
 protected:
  AppModuleTest() : app_(TestConfig()) {
    CoreModulesPlugin().register_commands(registry_);
  }

  BuiltinRegistry registry_;
  FakeApp app_;
};

TEST_F(AppModuleTest, AnswersIdentityShellVersionAndBundleType) {
  const Identity& identity = app_.config().identity;
  const std::pair<std::string, Json> kAnswers[] = {
      {"plugin:app|name", std::string(identity.product_name)},
      {"plugin:app|version", std::string(identity.version)},
      {"plugin:app|identifier", std::string(identity.identifier)},
      {"plugin:app|shell_version", std::string(kShellVersion)},
      {"plugin:app|bundle_type", nullptr},
      {"plugin:app|register_listener", nullptr},
      {"plugin:app|remove_listener", nullptr},
  };
  for (const auto& [command, expected] : kAnswers) {
    Responder::Reply reply =
        Call(registry_, app_, command, {{"event", "back"}});
    ASSERT_TRUE(reply.has_value()) << command << ": " << reply.error();
    EXPECT_EQ(*reply, expected) << command;
  }
}

// The commands the product's permission table allows, by full name.
std::set<std::string> AllowedCommands() {
  std::set<std::string> names;
  for (const PermissionRule& rule : orvane::Permissions().rules) {
    for (const CommandSet& set : rule.allow) {
      for (std::string_view command : set.commands) {
        names.insert("plugin:" + std::string(set.module) + "|" +
                     std::string(command));
      }
    }
  }
  return names;
}

TEST(CoreModulesCoverageTest, EveryAllowedCommandIsRegistered) {
  BuiltinRegistry registry;
  CoreModulesPlugin().register_commands(registry);
  OpenerPlugin(/*link_handler=*/true).register_commands(registry);
  std::set<std::string> allowed = AllowedCommands();
  ASSERT_FALSE(allowed.empty());
  for (const std::string& name : allowed) {
    EXPECT_NE(registry.Find(name), nullptr) << name;
  }
}

std::set<std::string> FullNames(std::span<const CommandSet> sets) {
  std::set<std::string> names;
  for (const CommandSet& set : sets) {
    for (std::string_view command : set.commands) {
      names.insert("plugin:" + std::string(set.module) + "|" +
                   std::string(command));
    }
  }
  return names;
}

std::set<std::string> Registered(const Plugin& plugin) {
  BuiltinRegistry registry;
  plugin.register_commands(registry);
  std::vector<std::string> names = registry.Names();
  return {names.begin(), names.end()};
}

// Permission tables name commands through the published lists, so a command
// registered but missing from its list could never be allowed, and a listed
// one that is not registered would be allowed but not found.
TEST(CoreModulesCoverageTest, PluginsRegisterExactlyTheirPublishedLists) {
  EXPECT_EQ(Registered(CoreModulesPlugin()), FullNames(kCoreModuleCommands));
  EXPECT_EQ(Registered(OpenerPlugin(/*link_handler=*/true)),
            FullNames(std::array{kOpenerCommands}));
  EXPECT_EQ(Registered(OpenerPlugin(/*link_handler=*/false)),
            FullNames(std::array{kOpenerCommands}));
}

TEST(CoreModulesCoverageTest, ImageMenuResourcesAndTraySayNotSupported) {
  BuiltinRegistry registry;
  CoreModulesPlugin().register_commands(registry);
  FakeApp app;
  app.AddWindow("main");
  int checked = 0;
  for (const std::string& name : AllowedCommands()) {
    bool unsupported_module = name.starts_with("plugin:image|") ||
                              name.starts_with("plugin:menu|") ||
                              name.starts_with("plugin:resources|") ||
                              name.starts_with("plugin:tray|");
    if (!unsupported_module) continue;
    ++checked;
    Responder::Reply reply = Call(registry, app, name, {{"rid", 1}});
    ASSERT_FALSE(reply.has_value()) << name;
    EXPECT_TRUE(
        reply.error().starts_with(name + " is not supported by this shell ("))
        << reply.error();
    EXPECT_NE(reply.error(), CommandNotFoundText(name));
  }
  EXPECT_EQ(checked, 5 + 22 + 1 + 11);
}

}  // namespace
}  // namespace shellkit
