#include "native/src/lib/env_router.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/unit/fakes/fake_app.h"

namespace orvane {
namespace {

struct Outcome {
  std::vector<std::string> navigations;
  std::string errors;
};

Outcome Route(const std::string& url, const std::string& env, const std::string& label,
              const std::string& navigate_failure = {}) {
  shellkit::testing::FakeApp app;
  shellkit::testing::FakeWebviewWindow& window = app.AddWindow(label);
  window.navigate_failure = navigate_failure;
  std::ostringstream errors;
  EXPECT_TRUE(MakeEnvRouter(url, env, errors)(app).has_value());
  return {window.navigations, errors.str()};
}

TEST(EnvRouterTest, NavigatesTheMainWindowToTheParsedUrl) {
  Outcome outcome = Route("https://WWW.Example.test/p/home", "prod", "main");
  EXPECT_EQ(outcome.navigations, std::vector<std::string>{"https://www.example.test/p/home"});
  EXPECT_EQ(outcome.errors, "");
}

TEST(EnvRouterTest, ReportsUnusableUrlsAndStaysWhereItIs) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://localhost:8080/p/home ", "[env-router] invalid URL 'https://localhost:8080/p/home ' for env=local: "},
      {" https://localhost/", "[env-router] invalid URL ' https://localhost/' for env=local: "},
      {"www.example.test/p/home", "[env-router] invalid URL 'www.example.test/p/home' for env=local: "},
      {"https://exa mple.test/", "[env-router] invalid URL 'https://exa mple.test/' for env=local: "},
      {"", "[env-router] invalid URL '' for env=local: "},
  };
  for (const auto& [url, prefix] : cases) {
    Outcome outcome = Route(url, "local", "main");
    EXPECT_TRUE(outcome.navigations.empty()) << url;
    EXPECT_TRUE(outcome.errors.starts_with(prefix)) << outcome.errors;
    EXPECT_GT(outcome.errors.size(), prefix.size() + 1) << "the reason is missing";
    EXPECT_TRUE(outcome.errors.ends_with("\n")) << outcome.errors;
    EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1);
  }
}

TEST(EnvRouterTest, ReportsANavigationTheShellRefusedWithTheTextAsChosen) {
  Outcome outcome = Route("https://EXAMPLE.test/p/home", "qa",
                          "main", "the window is closed");
  EXPECT_EQ(outcome.errors,
            "[env-router] failed to navigate to https://EXAMPLE.test/p/home: the window is closed\n");
}

TEST(EnvRouterTest, DoesNothingWithoutAMainWindow) {
  Outcome outcome = Route("not a url", "local", "other");
  EXPECT_TRUE(outcome.navigations.empty());
  EXPECT_EQ(outcome.errors, "");
}

}  // namespace
}  // namespace orvane
