// The program's own parts (configuration, plugins, "greet") in the real app
// runtime over a fake backend: page load, key hand-over and command calls
// through the bridge endpoint and the permission check, as a page would make
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "native/app_config.h"
#include "native/build_settings.h"
#include "native/src/lib/command_handler.h"
#include "shellkit/core/app.h"
#include "shellkit/core/app_runtime.h"
#include "shellkit/core/permissions.h"
#include "shellkit/core/plugins/core_modules.h"
#include "shellkit/core/plugins/opener.h"
#include "tests/unit/fakes/fake_backend.h"

namespace orvane {
namespace {

using shellkit::Json;
using shellkit::testing::FakeBackend;
using shellkit::testing::FakePage;

const std::string kProductPage = "https://www." + std::string(build::kProductDomain) + "/p/home";

Json Ok(double id, Json value) { return {{"id", id}, {"ok", true}, {"value", std::move(value)}}; }
Json Refused(double id, const std::string& error) {
  return {{"id", id}, {"ok", false}, {"error", error}};
}

struct Call {
  const char* page;
  Json body;
  Json reply;
};

TEST(RuntimeRoundTripTest, PagesCallTheProgramAndBuiltInsThroughTheBridge) {
  const Json greet = {{"cmd", "greet"}, {"args", {{"name", "Ada"}}}};
  const Json version = {{"cmd", "plugin:app|version"}, {"args", Json::object()}};
  const std::string product_version(AppConfiguration().identity.version);
  const std::vector<Call> calls = {
      {"shellkit://localhost/index.html", greet, Ok(1, Greeting("Ada"))},
      {"shellkit://localhost/index.html", version, Ok(1, product_version)},
      {kProductPage.c_str(), version, Ok(1, product_version)},
      {kProductPage.c_str(), greet, Ok(1, Greeting("Ada"))},
      {"https://evil.example.test/p/home", version,
       Refused(1, shellkit::CommandNotAllowedText("plugin:app|version"))},
      {"https://evil.example.test/p/home", {{"cmd", "plugin:opener|open_url"}, {"args", {{"url", "https://x.test"}}}},
       Refused(1, shellkit::CommandNotAllowedText("plugin:opener|open_url"))},
      {"shellkit://localhost/index.html", {{"cmd", "greet"}, {"args", Json::object()}},
       Refused(1, "invalid args `name` for command `greet`: command greet missing required key name")},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(std::string(call.page) + " " + call.body.dump());
    std::expected<shellkit::AppContext, std::string> context =
        shellkit::BuildContext(AppConfiguration());
    ASSERT_TRUE(context.has_value()) << context.error();
    shellkit::AppBuilder builder;
    std::vector<std::string> loads;
    builder.AddPlugin(shellkit::OpenerPlugin(/*link_handler=*/true))
        .AddPlugin(shellkit::CoreModulesPlugin())
        .Setup([](shellkit::AppHandle&) -> std::expected<void, std::string> { return {}; })
        .OnPageLoad([&](shellkit::WebviewWindow& window, shellkit::PageLoadEvent event) {
          loads.push_back(window.url() + (event == shellkit::PageLoadEvent::kStarted ? " started" : " finished"));
        })
        .InvokeHandler(HandleCommand);

    FakeBackend backend;
    std::optional<std::string> reply;
    backend.loop = [&](FakeBackend& b) {
      FakeBackend::Created* main = b.Find("main");
      ASSERT_NE(main, nullptr);
      main->window->page_url = call.page;
      FakePage page(*main);
      page.Commit(call.page);
      page.Ready();
      page.Finish();
      reply = page.Invoke(1, call.body);
    };
    std::ostringstream log;
    shellkit::AppRuntime runtime(std::move(builder).Take(), std::move(*context), backend, log);
    ASSERT_TRUE(runtime.Run().has_value());
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(Json::parse(*reply), call.reply);
    EXPECT_EQ(loads, (std::vector<std::string>{std::string(call.page) + " started",
                                               std::string(call.page) + " finished"}));
    // A first start says once that it has no size record to restore, and
    // nothing else.
    const std::string logged = log.str();
    EXPECT_TRUE(logged.starts_with("[shellkit] window 'main': no usable size record")) << logged;
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
  }
}

}  // namespace
}  // namespace orvane
