#include "native/src/lib/page_load_injector.h"

#include <gtest/gtest.h>

#include "native/page_scripts.h"
#include "tests/unit/fakes/fake_window.h"

namespace orvane {
namespace {

TEST(ReplaceAllTest, ReplacesLeftToRightWithoutOverlaps) {
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ReplaceAll("x__V__y__V__", "__V__", "3Dshape"), "x3Dshapey3Dshape");
  EXPECT_EQ(ReplaceAll("none", "__V__", "z"), "none");
  EXPECT_EQ(ReplaceAll("", "__V__", "z"), "");
}

TEST(PageLoadInjectorTest, EvaluatesTheThreeScriptsInOrderOnEveryNotification) {
  for (std::string variant : {"3Dshape", "kestrune"}) {
    PageLoadInjector injector(SingleTabGuardScript(), LauncherTrimScript(), IconNudgeScript(),
                              variant);
    shellkit::testing::FakeWebviewWindow window("main");
    injector(window, shellkit::PageLoadEvent::kStarted);
    injector(window, shellkit::PageLoadEvent::kFinished);
    ASSERT_EQ(window.scripts.size(), 6u);
    for (int round = 0; round < 2; ++round) {
      const std::string& guard = window.scripts[round * 3];
      const std::string& trim = window.scripts[round * 3 + 1];
      const std::string& nudge = window.scripts[round * 3 + 2];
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
