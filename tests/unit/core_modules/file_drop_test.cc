// The drop events a page hears, from the drop-target signals a toolkit gives.
#include "shellkit/core/file_drop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shellkit {
namespace {

// Holds its own copy of the event name, because the callback gets only a view of it.
struct Heard {
  std::string event;
  Json payload;
};

class FileDropReporterTest : public ::testing::Test {
 protected:
  // `heard_` is declared later and does not exist yet while the reporter is constructed, so the
  // reporter must not call back before its first signal.
  FileDropReporter reporter_{
      [this](std::string_view event, const Json& payload) {
        heard_.push_back({std::string(event), payload});
      }};
  std::vector<Heard> heard_;

  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const Heard& h : heard_) names.push_back(h.event);
    return names;
  }
};

// Two paths, then x and y. The tests compare the non-ASCII name and the fractional y of the second
// state unchanged in the payloads.
const DragState kAt200{{"/tmp/a.step", "/tmp/外壳 b.stl"}, 200, 150};
const DragState kAt420{{"/tmp/a.step", "/tmp/外壳 b.stl"}, 420, 310.5};

TEST_F(FileDropReporterTest, MotionsThenDropGiveEnterOversAndOneDrop) {
  // The first motion of a drag is reported as an enter and the next one as an over. The drop finds
  // the drag already announced and adds no second enter.
  reporter_.Motion(kAt200);
  reporter_.Motion(kAt420);
  reporter_.Drop(kAt420);
  reporter_.Leave();  // GTK's late leave after a finished drop
  EXPECT_EQ(Events(), (std::vector<std::string>{"shellkit://drag-enter",
                                                "shellkit://drag-over",
                                                "shellkit://drag-drop"}));
  EXPECT_EQ(heard_[0].payload,
            (Json{{"paths", {"/tmp/a.step", "/tmp/外壳 b.stl"}},
                  {"position", {{"x", 200}, {"y", 150}}}}));
  // The drop reports its own position, not the one the drag entered at.
  EXPECT_EQ(heard_[2].payload["position"], (Json{{"x", 420}, {"y", 310.5}}));
}

TEST_F(FileDropReporterTest, DropWithoutMotionIsAnnouncedFirst) {
  reporter_.Drop(kAt420);
  EXPECT_EQ(Events(), (std::vector<std::string>{"shellkit://drag-enter",
                                                "shellkit://drag-drop"}));
  // Both events come from the same drop state, so paths and position agree.
  EXPECT_EQ(heard_[0].payload, heard_[1].payload);
}

TEST_F(FileDropReporterTest, LeaveEndsAnAnnouncedDragOnlyOnce) {
  reporter_.Leave();  // nothing announced yet: nothing to end
  reporter_.Motion(kAt200);
  reporter_.Leave();
  reporter_.Leave();
  EXPECT_EQ(Events(), (std::vector<std::string>{"shellkit://drag-enter",
                                                "shellkit://drag-leave"}));
  // A leave carries an empty object rather than null.
  EXPECT_EQ(heard_[1].payload, Json::object());
}

TEST_F(FileDropReporterTest, EachDragStartsAfresh) {
  reporter_.Motion(kAt200);
  reporter_.Drop(kAt200);
  reporter_.Motion(kAt420);
  reporter_.Leave();
  reporter_.Motion(kAt200);
  // Drop and leave both end the drag, so the motion after either is an enter again, not an over.
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "shellkit://drag-enter", "shellkit://drag-drop",
                          "shellkit://drag-enter", "shellkit://drag-leave",
                          "shellkit://drag-enter"}));
}

}  // namespace
}  // namespace shellkit
