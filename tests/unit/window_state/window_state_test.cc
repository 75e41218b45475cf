#include "shellkit/core/window_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace shellkit {
namespace {

using Size = WebviewWindow::Size;

constexpr WindowConfig kConfig{
    .label = "main", .url = "index.html", .title = "Main", .width = 800, .height = 600,
    .data_directory = "profile"};

TEST(WindowStateTest, TheRecordReadsBackAsWritten) {
  for (const WindowState& state : {WindowState{1024, 700, false}, WindowState{400, 300, true},
                                   WindowState{kLargestPlausibleSide, 1, false}}) {
    std::expected<WindowState, std::string> read = ParseWindowState(WindowStateText(state));
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(*read, state);
  }
}

TEST(WindowStateTest, TheRecordNamesItsFormat) {
  EXPECT_EQ(WindowStateText({1024, 700, true}),
            "{\"format\":1,\"inner_height\":700,\"inner_width\":1024,\"maximized\":true}\n");
}

struct RefusedRecord {
  const char* name;
  const char* text;
  const char* reason;  // A part of the reason given.
};

TEST(WindowStateTest, UnusableRecordsAreRefusedWithTheirReason) {
  const RefusedRecord kCases[] = {
      {"empty", "", "not a JSON object"},
      {"cut short", R"({"format":1,"inner_width":1024,"inner_hei)", "not a JSON object"},
      {"not an object", "[1024,700]", "not a JSON object"},
      {"binary", "\x01\x02\xff", "not a JSON object"},
      {"no format", R"({"inner_width":1024,"inner_height":700,"maximized":false})", "no format"},
      {"format as text", R"({"format":"1","inner_width":1024,"inner_height":700,"maximized":false})",
       "no format"},
      {"newer format", R"({"format":2,"inner_width":1024,"inner_height":700,"maximized":false})",
       "format 2"},
      {"older format", R"({"format":0,"inner_width":1024,"inner_height":700,"maximized":false})",
       "format 0"},
      {"no width", R"({"format":1,"inner_height":700,"maximized":false})", "inner_width"},
      {"width as text", R"({"format":1,"inner_width":"1024","inner_height":700,"maximized":false})",
       "inner_width"},
      {"fractional width", R"({"format":1,"inner_width":1024.5,"inner_height":700,"maximized":false})",
       "inner_width"},
      {"zero width", R"({"format":1,"inner_width":0,"inner_height":700,"maximized":false})",
       "inner_width\" of 0"},
      {"negative height", R"({"format":1,"inner_width":1024,"inner_height":-5,"maximized":false})",
       "inner_height\" of -5"},
      {"huge width", R"({"format":1,"inner_width":99999999,"inner_height":700,"maximized":false})",
       "inner_width\" of 99999999"},
      {"beyond 64 bits", R"({"format":1,"inner_width":1e30,"inner_height":700,"maximized":false})",
       "inner_width"},
      {"maximized as number", R"({"format":1,"inner_width":1024,"inner_height":700,"maximized":1})",
       "maximized"},
      {"no maximized", R"({"format":1,"inner_width":1024,"inner_height":700})", "maximized"},
  };
  for (const RefusedRecord& c : kCases) {
    std::expected<WindowState, std::string> read = ParseWindowState(c.text);
    ASSERT_FALSE(read.has_value()) << c.name;
    EXPECT_NE(read.error().find(c.reason), std::string::npos) << c.name << ": " << read.error();
  }
}

TEST(WindowStateTest, ExtraMembersDoNotSpoilARecord) {
  std::expected<WindowState, std::string> read = ParseWindowState(
      R"({"format":1,"inner_width":900,"inner_height":650,"maximized":false,"later":"x"})");
  ASSERT_TRUE(read.has_value()) << read.error();
  EXPECT_EQ(*read, (WindowState{900, 650, false}));
}

TEST(WindowStateTest, AtCloseFullScreenCountsAsMaximized) {
  struct Case {
    bool maximized;
    bool fullscreen;
    bool recorded_maximized;
  };
  for (const Case& c : {Case{false, false, false}, Case{true, false, true},
                        Case{false, true, true}, Case{true, true, true}}) {
    EXPECT_EQ(StateAtClose({1100, 720}, c.maximized, c.fullscreen),
              (WindowState{1100, 720, c.recorded_maximized}))
        << c.maximized << c.fullscreen;
  }
}

struct StartCase {
  const char* name;
  std::optional<WindowState> saved;
  std::optional<Size> room;
  StartGeometry expected;
};

TEST(WindowStateTest, StartGeometryFollowsTheRecordWithinTheRoom) {
  const StartCase kCases[] = {
      {"no record: the configuration", std::nullopt, Size{1280, 770}, {800, 600, false}},
      {"no record, small screen: the configuration as it stands", std::nullopt, Size{640, 480},
       {800, 600, false}},
      {"record within the room", WindowState{1024, 700, false}, Size{1280, 770}, {1024, 700, false}},
      {"record exactly the room", WindowState{1280, 770, false}, Size{1280, 770}, {1280, 770, false}},
      {"record wider than the room", WindowState{1900, 700, false}, Size{1280, 770}, {1280, 700, false}},
      {"record higher than the room", WindowState{1000, 1100, false}, Size{1280, 770}, {1000, 770, false}},
      {"record smaller than the smallest", WindowState{120, 80, false}, Size{1280, 770}, {400, 300, false}},
      {"room smaller than the smallest", WindowState{1000, 700, false}, Size{320, 240}, {400, 300, false}},
      {"maximized record", WindowState{1024, 700, true}, Size{1280, 770}, {1024, 700, true}},
      {"room unknown", WindowState{3000, 2000, false}, std::nullopt, {3000, 2000, false}},
      {"room of no size counts as unknown", WindowState{1024, 700, false}, Size{0, 0}, {1024, 700, false}},
  };
  for (const StartCase& c : kCases) {
    EXPECT_EQ(ChooseStartGeometry(kConfig, c.saved, c.room), c.expected) << c.name;
  }
}

TEST(WindowStateTest, WithoutARecordAMaximizedConfigurationStartsMaximized) {
  WindowConfig config = kConfig;
  config.maximized = true;
  EXPECT_EQ(ChooseStartGeometry(config, std::nullopt, std::nullopt), (StartGeometry{800, 600, true}));
  EXPECT_EQ(ChooseStartGeometry(config, WindowState{900, 650, false}, std::nullopt),
            (StartGeometry{900, 650, false}));
}

}  // namespace
}  // namespace shellkit
