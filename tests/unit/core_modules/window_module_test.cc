#include <gtest/gtest.h>

#include <functional>

#include "shellkit/core/plugins/core_modules.h"
#include "shellkit/core/plugins/module_args.h"
#include "tests/unit/fakes/call.h"
#include "tests/unit/fakes/fake_app.h"

namespace shellkit {
namespace {

using testing::Call;
using testing::FakeApp;
using testing::FakeWebviewWindow;

// Two windows with distinct facts, so that an answer read from the wrong
// window shows.
class WindowModuleTest : public ::testing::Test {
 protected:
  WindowModuleTest()
      : main_(app_.AddWindow("main")), other_(app_.AddWindow("viewer")) {
    CoreModulesPlugin().register_commands(registry_);
    main_.window_title = "Main title";
    main_.inner = {801, 602};
    main_.outer = {803, 640};
    main_.inner_at = {11, 47};
    main_.outer_at = {10, 9};
    main_.scale = 1.5;
    main_.focused = true;
    main_.window_theme = "dark";
    main_.always_on_top = true;
    other_.window_title = "Viewer";
    other_.inner = {300, 200};
    other_.decorated = false;
    other_.resizable = false;
    other_.maximizable = false;
    other_.minimizable = false;
    other_.closable = false;
    other_.enabled = false;
    other_.visible = false;
    other_.minimized = true;
    other_.fullscreen = true;
    other_.maximized = true;
  }

  Json Answer(std::string command, Json args = Json::object()) {
    Responder::Reply reply =
        Call(registry_, app_, std::move(command), std::move(args));
    EXPECT_TRUE(reply.has_value()) << reply.error();
    return reply.value_or(Json("<refused>"));
  }

  BuiltinRegistry registry_;
  FakeApp app_;
  FakeWebviewWindow& main_;
  FakeWebviewWindow& other_;
};

struct Query {
  std::string_view command;
  std::function<Json(const FakeWebviewWindow&)> expected;
};

const Query kQueries[] = {
    {"plugin:window|title", [](auto& w) { return Json(w.window_title); }},
    {"plugin:window|inner_size",
     [](auto& w) {
       return Json{{"width", w.inner.width}, {"height", w.inner.height}};
     }},
    {"plugin:window|outer_size",
     [](auto& w) {
       return Json{{"width", w.outer.width}, {"height", w.outer.height}};
     }},
    {"plugin:window|inner_position",
     [](auto& w) {
       return Json{{"x", w.inner_at.x}, {"y", w.inner_at.y}};
     }},
    {"plugin:window|outer_position",
     [](auto& w) {
       return Json{{"x", w.outer_at.x}, {"y", w.outer_at.y}};
     }},
    {"plugin:window|scale_factor", [](auto& w) { return Json(w.scale); }},
    {"plugin:window|theme", [](auto& w) { return Json(w.window_theme); }},
    {"plugin:window|is_maximized", [](auto& w) { return Json(w.maximized); }},
    {"plugin:window|is_minimized", [](auto& w) { return Json(w.minimized); }},
    {"plugin:window|is_fullscreen", [](auto& w) { return Json(w.fullscreen); }},
    {"plugin:window|is_focused", [](auto& w) { return Json(w.focused); }},
    {"plugin:window|is_visible", [](auto& w) { return Json(w.visible); }},
    {"plugin:window|is_decorated", [](auto& w) { return Json(w.decorated); }},
    {"plugin:window|is_resizable", [](auto& w) { return Json(w.resizable); }},
    {"plugin:window|is_maximizable",
     [](auto& w) { return Json(w.maximizable); }},
    {"plugin:window|is_minimizable",
     [](auto& w) { return Json(w.minimizable); }},
    {"plugin:window|is_closable", [](auto& w) { return Json(w.closable); }},
    {"plugin:window|is_enabled", [](auto& w) { return Json(w.enabled); }},
    {"plugin:window|is_always_on_top",
     [](auto& w) { return Json(w.always_on_top); }},
    {"plugin:webview|webview_size",
     [](auto& w) {
       return Json{{"width", w.inner.width}, {"height", w.inner.height}};
     }},
};

TEST_F(WindowModuleTest, QueriesAnswerFromTheCallingWindow) {
  for (const Query& query : kQueries) {
    EXPECT_EQ(Answer(std::string(query.command)), query.expected(main_))
        << query.command;
  }
}

TEST_F(WindowModuleTest, QueriesAnswerFromTheWindowNamedByLabel) {
  for (const Query& query : kQueries) {
    EXPECT_EQ(Answer(std::string(query.command), {{"label", "viewer"}}),
              query.expected(other_))
        << query.command;
  }
}

TEST_F(WindowModuleTest, QueriesOnAMissingWindowAreRefused) {
  for (const Query& query : kQueries) {
    Responder::Reply reply =
        Call(registry_, app_, std::string(query.command), {{"label", "ghost"}});
    ASSERT_FALSE(reply.has_value()) << query.command;
    EXPECT_EQ(reply.error(), module_args::WindowNotFoundText("ghost"));
  }
}

TEST_F(WindowModuleTest, ListsWindowsAndWebviews) {
  EXPECT_EQ(Answer("plugin:window|get_all_windows"), Json({"main", "viewer"}));
  EXPECT_EQ(Answer("plugin:webview|get_all_webviews"),
            Json({{{"label", "main"}, {"windowLabel", "main"}},
                  {{"label", "viewer"}, {"windowLabel", "viewer"}}}));
  EXPECT_EQ(Answer("plugin:webview|webview_position"),
            Json({{"x", 0}, {"y", 0}}));
}

TEST_F(WindowModuleTest, ToggleMaximizeOnlyTouchesAWindowThatMayGrow) {
  Answer("plugin:window|internal_toggle_maximize");
  EXPECT_TRUE(main_.maximized);
  Answer("plugin:window|internal_toggle_maximize");
  EXPECT_FALSE(main_.maximized);

  // "viewer" is maximized but neither resizable nor maximizable.
  Answer("plugin:window|internal_toggle_maximize", {{"label", "viewer"}});
  EXPECT_TRUE(other_.maximized);
  other_.resizable = true;
  Answer("plugin:window|internal_toggle_maximize", {{"label", "viewer"}});
  EXPECT_TRUE(other_.maximized);
  other_.maximizable = true;
  Answer("plugin:window|internal_toggle_maximize", {{"label", "viewer"}});
  EXPECT_FALSE(other_.maximized);
}

TEST_F(WindowModuleTest, DevtoolsToggleReportsTheBackendsRefusal) {
  Answer("plugin:webview|internal_toggle_devtools");
  EXPECT_TRUE(main_.devtools_open);
  other_.devtools_failure = "not in this build";
  Responder::Reply reply =
      Call(registry_, app_, "plugin:webview|internal_toggle_devtools",
           {{"label", "viewer"}});
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(),
            NotSupportedText("plugin:webview|internal_toggle_devtools",
                             "not in this build"));
  EXPECT_FALSE(other_.devtools_open);
}

Json MonitorJson(const Monitor& m) {
  return {{"name", m.name},
          {"size", {{"width", m.width}, {"height", m.height}}},
          {"position", {{"x", m.x}, {"y", m.y}}},
          {"scaleFactor", m.scale_factor}};
}

TEST_F(WindowModuleTest, MonitorsComeFromThePlatformAndTheWindow) {
  const Monitor left{"DP-1", 0, 0, 1920, 1080, 1.0};
  const Monitor right{"HDMI-2", 1920, -200, 1280, 1024, 2.0};
  app_.fake_platform().monitors = {left, right};
  main_.monitor = right;

  EXPECT_EQ(Answer("plugin:window|available_monitors"),
            Json({MonitorJson(left), MonitorJson(right)}));
  EXPECT_EQ(Answer("plugin:window|primary_monitor"), MonitorJson(left));
  EXPECT_EQ(Answer("plugin:window|current_monitor"), MonitorJson(right));
  EXPECT_EQ(Answer("plugin:window|current_monitor", {{"label", "viewer"}}),
            Json());

  struct PointCase {
    double x, y;
    Json expected;
  };
  const PointCase kPoints[] = {
      {0, 0, MonitorJson(left)},
      {1919.5, 1079, MonitorJson(left)},
      {1920, -200, MonitorJson(right)},
      {3199, 823, MonitorJson(right)},
      {3200, 0, Json()},
      {-1, 10, Json()},
      {100, 1080, Json()},
  };
  for (const PointCase& p : kPoints) {
    EXPECT_EQ(
        Answer("plugin:window|monitor_from_point", {{"x", p.x}, {"y", p.y}}),
        p.expected)
        << p.x << "," << p.y;
  }
  Responder::Reply missing =
      Call(registry_, app_, "plugin:window|monitor_from_point", {{"x", 1}});
  ASSERT_FALSE(missing.has_value());
  EXPECT_NE(missing.error().find("`y`"), std::string::npos) << missing.error();
}

TEST_F(WindowModuleTest, NoMonitorsAnswersEmptyAndNull) {
  EXPECT_EQ(Answer("plugin:window|available_monitors"), Json::array());
  EXPECT_EQ(Answer("plugin:window|primary_monitor"), Json());
  Monitor unnamed{"", 0, 0, 10, 10, 1.0};
  app_.fake_platform().monitors = {unnamed};
  EXPECT_EQ(Answer("plugin:window|primary_monitor")["name"], Json());
}

TEST_F(WindowModuleTest, CursorPositionIsNotSupported) {
  Responder::Reply reply =
      Call(registry_, app_, "plugin:window|cursor_position");
  ASSERT_FALSE(reply.has_value());
  EXPECT_TRUE(reply.error().starts_with(
      "plugin:window|cursor_position is not supported by this shell ("))
      << reply.error();
}

}  // namespace
}  // namespace shellkit
