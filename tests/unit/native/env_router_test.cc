#include "native/src/lib/env_router.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orvane {
namespace {

// A window that records navigations instead of loading anything.
class RecordingWindow final : public shellkit::WebviewWindow {
 public:
  explicit RecordingWindow(std::string label, std::string failure = {})
      : label_(std::move(label)), failure_(std::move(failure)) {}
  const std::string& label() const override { return label_; }
  std::string url() const override { return "shellkit://localhost/index.html"; }
  std::expected<void, std::string> Navigate(const shellkit::Url& url) override {
    navigations.push_back(url.href());
    if (!failure_.empty()) return std::unexpected(failure_);
    return {};
  }
  void EvaluateScript(std::string_view) override {}
  std::string title() const override { return {}; }
  Size inner_size() const override { return {}; }
  Size outer_size() const override { return {}; }
  Position inner_position() const override { return {}; }
  Position outer_position() const override { return {}; }
  double scale_factor() const override { return 1; }
  bool is_maximized() const override { return false; }
  bool is_minimized() const override { return false; }
  bool is_fullscreen() const override { return false; }
  bool is_focused() const override { return true; }
  bool is_visible() const override { return true; }
  bool is_decorated() const override { return true; }
  bool is_resizable() const override { return true; }
  std::string theme() const override { return "light"; }
  void ToggleMaximize() override {}
  void EmitToPage(std::string_view, const shellkit::Json&) override {}

  std::vector<std::string> navigations;

 private:
  std::string label_;
  std::string failure_;
};

class OneWindowApp final : public shellkit::AppHandle {
 public:
  explicit OneWindowApp(RecordingWindow& window) : window_(window) {}
  shellkit::WebviewWindow* FindWebviewWindow(std::string_view label) override {
    return label == window_.label() ? &window_ : nullptr;
  }
  std::vector<shellkit::WebviewWindow*> webview_windows() override { return {&window_}; }
  shellkit::Platform& platform() override { std::abort(); }
  const shellkit::AppConfig& config() const override { std::abort(); }
  const shellkit::PermissionChecker& permissions() const override { std::abort(); }

 private:
  RecordingWindow& window_;
};

struct Outcome {
  std::vector<std::string> navigations;
  std::string errors;
};

Outcome Route(const std::string& url, const std::string& env, RecordingWindow window) {
  OneWindowApp app(window);
  std::ostringstream errors;
  EXPECT_TRUE(MakeEnvRouter(url, env, errors)(app).has_value());
  return {window.navigations, errors.str()};
}

TEST(EnvRouterTest, NavigatesTheMainWindowToTheParsedUrl) {
  Outcome outcome = Route("https://WWW.Example.test/p/home", "prod", RecordingWindow("main"));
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
    Outcome outcome = Route(url, "local", RecordingWindow("main"));
    EXPECT_TRUE(outcome.navigations.empty()) << url;
    EXPECT_TRUE(outcome.errors.starts_with(prefix)) << outcome.errors;
    EXPECT_GT(outcome.errors.size(), prefix.size() + 1) << "the reason is missing";
    EXPECT_TRUE(outcome.errors.ends_with("\n")) << outcome.errors;
    EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1);
  }
}

TEST(EnvRouterTest, ReportsANavigationTheShellRefusedWithTheTextAsChosen) {
  Outcome outcome = Route("https://EXAMPLE.test/p/home", "qa",
                          RecordingWindow("main", "the window is closed"));
  EXPECT_EQ(outcome.errors,
            "[env-router] failed to navigate to https://EXAMPLE.test/p/home: the window is closed\n");
}

TEST(EnvRouterTest, DoesNothingWithoutAMainWindow) {
  Outcome outcome = Route("not a url", "local", RecordingWindow("other"));
  EXPECT_TRUE(outcome.navigations.empty());
  EXPECT_EQ(outcome.errors, "");
}

}  // namespace
}  // namespace orvane
