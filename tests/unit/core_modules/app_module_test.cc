#include <gtest/gtest.h>

#include <set>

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
