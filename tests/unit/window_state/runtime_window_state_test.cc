// The runtime opens each window with the size and state kept in its profile
// folder and keeps them again when the window closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shellkit/core/app_runtime.h"
#include "shellkit/core/window_state_file.h"
#include "tests/unit/fakes/fake_backend.h"

namespace shellkit {
namespace {

namespace fs = std::filesystem;
using testing::FakeBackend;

constexpr std::array kWindows = {
    WindowConfig{.label = "main", .url = "index.html", .title = "Main", .width = 800,
                 .height = 600, .data_directory = "profile"},
};
constexpr PermissionTable kNoRules{};

AppContext Context() {
  AppConfig config;
  config.identity.version = "1.2.3";
  config.windows = kWindows;
  config.permissions = &kNoRules;
  std::expected<AppContext, std::string> context = BuildContext(config);
  EXPECT_TRUE(context.has_value()) << context.error();
  return std::move(*context);
}

class RuntimeWindowStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = fs::temp_directory_path() /
            ("runtime-window-state-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(data_);
    backend_.user_data_folder = data_.string();
    record_ = data_ / "main" / "profile" / "window-state.json";
  }
  void TearDown() override { fs::remove_all(data_); }

  // Runs the program once; `during` works the main window.
  void RunOnce(std::function<void(testing::FakeWebviewWindow&, WindowEvents&)> during) {
    backend_.created.clear();
    backend_.loop = [&](FakeBackend& b) {
      FakeBackend::Created* main = b.Find("main");
      ASSERT_NE(main, nullptr);
      during(*main->window, *main->events);
    };
    AppRuntime runtime(AppParts{}, Context(), backend_, log_);
    ASSERT_TRUE(runtime.Run().has_value());
  }

  int LinesOfLog() const {
    std::string text = log_.str();
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }

  fs::path data_;
  fs::path record_;
  FakeBackend backend_;
  std::ostringstream log_;
};

TEST_F(RuntimeWindowStateTest, AFirstStartOpensAsConfiguredAndSaysWhy) {
  RunOnce([&](testing::FakeWebviewWindow& window, WindowEvents&) {
    ASSERT_TRUE(window.start_geometry.has_value());
    EXPECT_EQ(*window.start_geometry, (StartGeometry{800, 600, false}));
  });
  EXPECT_EQ(LinesOfLog(), 1) << log_.str();
  EXPECT_NE(log_.str().find("[shellkit] window 'main': no usable size record"), std::string::npos)
      << log_.str();
  EXPECT_NE(log_.str().find("opening at the configured 800 x 600"), std::string::npos) << log_.str();
}

TEST_F(RuntimeWindowStateTest, TheSizeAndStateLeftAtCloseComeBackAtTheNextStart) {
  RunOnce([&](testing::FakeWebviewWindow& window, WindowEvents& events) {
    window.normal_inner = {1100, 720};
    window.maximized = true;
    events.OnClosing();
    events.OnClosed();
  });
  EXPECT_EQ(*ReadWindowState(record_), (WindowState{1100, 720, true}));
  log_.str("");
  RunOnce([&](testing::FakeWebviewWindow& window, WindowEvents&) {
    EXPECT_EQ(*window.start_geometry, (StartGeometry{1100, 720, true}));
  });
  EXPECT_EQ(log_.str(), "");
}

TEST_F(RuntimeWindowStateTest, TheRecordIsKeptWithinTheRoomOfTheMonitor) {
  ASSERT_TRUE(WriteWindowState(record_, {1900, 1200, false}).has_value());
  backend_.window_room = WebviewWindow::Size{1280, 740};
  RunOnce([&](testing::FakeWebviewWindow& window, WindowEvents&) {
    EXPECT_EQ(*window.start_geometry, (StartGeometry{1280, 740, false}));
  });
}

TEST_F(RuntimeWindowStateTest, ADamagedRecordGivesTheConfigurationAndOneLine) {
  fs::create_directories(record_.parent_path());
  std::ofstream(record_) << "{\"format\":1,\"inner_width\":10";
  RunOnce([&](testing::FakeWebviewWindow& window, WindowEvents&) {
    EXPECT_EQ(*window.start_geometry, (StartGeometry{800, 600, false}));
  });
  EXPECT_EQ(LinesOfLog(), 1) << log_.str();
  EXPECT_NE(log_.str().find(record_.string() + ": the record is not a JSON object"), std::string::npos)
      << log_.str();
}

TEST_F(RuntimeWindowStateTest, AWindowOfUnknownSizeLeavesTheRecordAsItWas) {
  ASSERT_TRUE(WriteWindowState(record_, {1024, 700, false}).has_value());
  RunOnce([&](testing::FakeWebviewWindow& window, WindowEvents& events) {
    window.normal_inner = {0, 0};
    events.OnClosing();
    events.OnClosed();
  });
  EXPECT_EQ(*ReadWindowState(record_), (WindowState{1024, 700, false}));
}

TEST_F(RuntimeWindowStateTest, ARecordThatCannotBeWrittenIsOneLine) {
  // A file where the profile folder should be.
  fs::create_directories(data_ / "main");
  std::ofstream(data_ / "main" / "profile") << "not a folder";
  RunOnce([&](testing::FakeWebviewWindow& window, WindowEvents& events) {
    window.normal_inner = {1024, 700};
    events.OnClosing();
    events.OnClosed();
  });
  EXPECT_NE(log_.str().find("[shellkit] window 'main': its size is not kept: "), std::string::npos)
      << log_.str();
}

}  // namespace
}  // namespace shellkit
