#include "native/src/lib/page_load_injector.h"

#include <gtest/gtest.h>

#include "native/page_scripts.h"

namespace orvane {
namespace {

TEST(ReplaceAllTest, ReplacesLeftToRightWithoutOverlaps) {
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ReplaceAll("x__V__y__V__", "__V__", "3Dshape"), "x3Dshapey3Dshape");
  EXPECT_EQ(ReplaceAll("none", "__V__", "z"), "none");
  EXPECT_EQ(ReplaceAll("", "__V__", "z"), "");
}

// Stands in for a web view and records what is evaluated in it.
class ScriptRecorder final : public shellkit::WebviewWindow {
 public:
  const std::string& label() const override { return label_; }
  std::string url() const override { return {}; }
  std::expected<void, std::string> Navigate(const shellkit::Url&) override { return {}; }
  void EvaluateScript(std::string_view script) override { evaluated.emplace_back(script); }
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

  std::vector<std::string> evaluated;

 private:
  std::string label_ = "main";
};

TEST(PageLoadInjectorTest, EvaluatesTheThreeScriptsInOrderOnEveryNotification) {
  for (std::string variant : {"3Dshape", "kestrune"}) {
    PageLoadInjector injector(SingleTabGuardScript(), LauncherTrimScript(), IconNudgeScript(),
                              variant);
    ScriptRecorder window;
    injector(window, shellkit::PageLoadEvent::kStarted);
    injector(window, shellkit::PageLoadEvent::kFinished);
    ASSERT_EQ(window.evaluated.size(), 6u);
    for (int round = 0; round < 2; ++round) {
      const std::string& guard = window.evaluated[round * 3];
      const std::string& trim = window.evaluated[round * 3 + 1];
      const std::string& nudge = window.evaluated[round * 3 + 2];
      EXPECT_NE(guard.find("__SHELL_SINGLE_TAB_PATCHED__"), std::string::npos);
      EXPECT_NE(trim.find("__SHELL_LAUNCHER_UI_TRIM_PATCHED_V3__"), std::string::npos);
      EXPECT_EQ(nudge, IconNudgeScript());
      for (const std::string* script : {&guard, &trim}) {
        EXPECT_EQ(script->find(kVariantPlaceholder), std::string::npos);
        EXPECT_NE(script->find("\"" + variant + "\""), std::string::npos);
      }
      EXPECT_EQ(guard.size(), SingleTabGuardScript().size() - kVariantPlaceholder.size() +
                                  variant.size());
    }
  }
}

TEST(PageLoadInjectorTest, ScriptsAreFunctionExpressionsStartingWithALineEnd) {
  for (std::string_view script : {SingleTabGuardScript(), LauncherTrimScript(), IconNudgeScript()}) {
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(script.front(), '\n');
    EXPECT_EQ(script.find("__OV_PRODUCT_ORIGIN__"), std::string_view::npos);
  }
  EXPECT_EQ(IconNudgeScript().find(kVariantPlaceholder), std::string_view::npos);
}

}  // namespace
}  // namespace orvane
