// The decisions the runtime takes for every backend: a backend only reports
// what happened and carries out what the runtime asks of its window.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "shellkit/core/app_runtime.h"
#include "tests/unit/fakes/fake_backend.h"

namespace shellkit {
namespace {

using testing::FakeBackend;

constexpr std::array kWindows = {
    WindowConfig{.label = "main", .url = "index.html", .title = "Main", .data_directory = "profile"},
};
constexpr PermissionTable kNoRules{};

AppContext Context(std::string_view identifier = "com.example.shell") {
  AppConfig config;
  config.identity.version = "1.2.3";
  config.identity.identifier = identifier;
  config.windows = kWindows;
  config.permissions = &kNoRules;
  std::expected<AppContext, std::string> context = BuildContext(config);
  EXPECT_TRUE(context.has_value()) << context.error();
  return std::move(*context);
}

TEST(RuntimePoliciesTest, TheBackendRunsUnderTheApplicationIdOfTheIdentifier) {
  FakeBackend backend;
  std::ostringstream log;
  AppRuntime runtime(AppParts{}, Context("com.orvane1.orvane-shell.3dshape"), backend, log);
  ASSERT_TRUE(runtime.Run().has_value());
  EXPECT_EQ(backend.app_setup.application_id, "com.orvane1.orvane_shell._3dshape");
}

}  // namespace
}  // namespace shellkit
