/*
 * Runs the event commands through a command registry against a fake app and checks what its fake
 * windows were sent. Each fixture test starts with the windows `main`, `viewer` and `quiet`, none
 * of them listening. A listen or unlisten counts for the window named by the caller page, so a
 * test picks the listener by choosing the caller. Emits leave records in a window's `emitted`
 * list, and refusals are recognised by the text of the error reply.
 */
#include <gtest/gtest.h>

#include "shellkit/core/plugins/core_modules.h"
#include "tests/unit/fakes/call.h"
#include "tests/unit/fakes/fake_app.h"

namespace shellkit {
namespace {

using testing::Call;
using testing::FakeApp;
using testing::FakeWebviewWindow;

CallerPage PageIn(std::string window) {
  return CallerPage{.window_label = std::move(window),
                    .kind = PageKind::kLocal,
                    .url = ""};
}

// Flattens a record to its event name, a space and the JSON dump, so one comparison covers name,
// payload and order. `ping` with payload 1 becomes `ping 1`, and an emit without a payload ends in
// `null`.
std::vector<std::string> EventsOf(const FakeWebviewWindow& window) {
  std::vector<std::string> events;
  for (const auto& e : window.emitted)
    events.push_back(e.event + " " + e.payload.dump());
  return events;
}

class EventModuleTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so `app_` has to stay above the three
  // references taken from it. The references also need each window to stay at its address while
  // later ones are added.
  EventModuleTest()
      : main_(app_.AddWindow("main")),
        viewer_(app_.AddWindow("viewer")),
        quiet_(app_.AddWindow("quiet")) {
    // The plugin object is a temporary that ends with this statement, so the commands it registers
    // must work without it.
    CoreModulesPlugin().register_commands(registry_);
  }

  // A failed ASSERT returns from this helper only, not from the calling test. That is enough to
  // keep the comparison below from reading a reply that is not there, but the test itself runs on.
  void Ok(std::string command, Json args, std::string window = "main") {
    Responder::Reply reply =
        Call(registry_, app_, command, args, PageIn(window));
    ASSERT_TRUE(reply.has_value())
        << command << " " << args << ": " << reply.error();
    // A default-constructed Json is null, which is the answer to these commands when they succeed.
    EXPECT_EQ(*reply, Json());
  }

  BuiltinRegistry registry_;
  FakeApp app_;
  FakeWebviewWindow& main_;
  FakeWebviewWindow& viewer_;
  FakeWebviewWindow& quiet_;
};

TEST_F(EventModuleTest, EmitReachesExactlyTheWindowsThatListen) {
  Ok("plugin:event|listen", {{"event", "model-saved"}}, "main");
  Ok("plugin:event|listen", {{"event", "model-saved"}}, "viewer");
  Ok("plugin:event|listen", {{"event", "other"}}, "quiet");

  // `viewer` both sends and listens, so this also shows that an emit comes back to its own sender.
  Ok("plugin:event|emit", {{"event", "model-saved"}, {"payload", {{"id", 7}}}},
     "viewer");
  EXPECT_EQ(EventsOf(main_),
            std::vector<std::string>{"model-saved {\"id\":7}"});
  EXPECT_EQ(EventsOf(viewer_),
            std::vector<std::string>{"model-saved {\"id\":7}"});
  EXPECT_TRUE(quiet_.emitted.empty());

  // After this `main` still emits but no longer hears: its list stays at the one earlier record,
  // while `viewer` gets a second.
  Ok("plugin:event|unlisten", {{"event", "model-saved"}}, "main");
  Ok("plugin:event|emit", {{"event", "model-saved"}}, "main");
  EXPECT_EQ(main_.emitted.size(), 1u);
  EXPECT_EQ(
      EventsOf(viewer_),
      (std::vector<std::string>{"model-saved {\"id\":7}", "model-saved null"}));
  EXPECT_TRUE(quiet_.emitted.empty());
}

TEST_F(EventModuleTest, EmitToReachesOnlyTheTargetWhenItListens) {
  for (const char* window : {"main", "viewer", "quiet"}) {
    Ok("plugin:event|listen", {{"event", "ping"}}, window);
  }
  Ok("plugin:event|emit_to",
     {{"target", "viewer"}, {"event", "ping"}, {"payload", 1}});
  // The target may be a bare label, as above, or an object with a kind and a label.
  Ok("plugin:event|emit_to",
     {{"target", {{"kind", "WebviewWindow"}, {"label", "quiet"}}},
      {"event", "ping"},
      {"payload", 2}});
  // Not listened to, and no such window: dropped without an error.
  Ok("plugin:event|emit_to", {{"target", "viewer"}, {"event", "pong"}});
  Ok("plugin:event|emit_to", {{"target", "ghost"}, {"event", "ping"}});

  EXPECT_TRUE(main_.emitted.empty());
  EXPECT_EQ(EventsOf(viewer_), std::vector<std::string>{"ping 1"});
  EXPECT_EQ(EventsOf(quiet_), std::vector<std::string>{"ping 2"});
}

TEST_F(EventModuleTest, RefusesBadNamesTargetsAndTheShellsOwnEvents) {
  // Listening to the shell's own event is allowed. With `main` as a listener, its empty list at
  // the end shows that the refused emit was not delivered, not merely that nobody listened.
  Ok("plugin:event|listen", {{"event", "shellkit://drag-drop"}}, "main");
  struct Bad {
    std::string command;
    Json args;
    // The argument the error has to blame. With a valid target and a reserved event name, for
    // instance, it is `event`.
    std::string key;
  };
  const Bad kBad[] = {
      {"plugin:event|listen", {{"event", ""}}, "event"},
      {"plugin:event|listen", {{"event", "has space"}}, "event"},
      {"plugin:event|unlisten", Json::object(), "event"},
      {"plugin:event|emit", {{"event", "shellkit://drag-drop"}}, "event"},
      {"plugin:event|emit", {{"event", 5}}, "event"},
      {"plugin:event|emit_to",
       {{"target", "main"}, {"event", "shellkit://drag-enter"}},
       "event"},
      {"plugin:event|emit_to", {{"target", 3}, {"event", "ping"}}, "target"},
      {"plugin:event|emit_to", {{"event", "ping"}}, "target"},
  };
  for (const Bad& bad : kBad) {
    Responder::Reply reply = Call(registry_, app_, bad.command, bad.args);
    ASSERT_FALSE(reply.has_value()) << bad.command << " " << bad.args;
    EXPECT_TRUE(reply.error().starts_with(
        "invalid args `" + bad.key + "` for command `" + bad.command + "`"))
        << reply.error();
  }
  EXPECT_TRUE(main_.emitted.empty());
}


// A name is a short text of the characters events are named with: a page
// that listens to long names cannot make the shell keep megabytes for it.
TEST_F(EventModuleTest, EventNamesAreAtMost256BytesLong) {
  struct Case {
    std::string name;
    bool accepted;
  };
  const std::string longest = "shellkit://" + std::string(256 - 11, 'a');
  // The last two names are far below the limit and are refused for their characters: a tab, and a
  // character outside ASCII. They get the same error text as the names that are too long.
  const Case kCases[] = {
      {"model-saved", true},
      {longest, true},
      {longest + "a", false},
      {std::string(257, 'x'), false},
      {std::string(7 * 1024 * 1024, 'n'), false},
      {"tab\tname", false},
      {"\xE5\x90\x8D", false},
  };
  for (const Case& c : kCases) {
    for (const char* command : {"plugin:event|listen", "plugin:event|emit"}) {
      // Emit refuses the shell's own prefix at any length, so `longest` can be tried as accepted
      // with listen only.
      if (std::string_view(command) == "plugin:event|emit" && c.name.starts_with("shellkit://")) continue;
      Responder::Reply reply = Call(registry_, app_, command, {{"event", c.name}});
      EXPECT_EQ(reply.has_value(), c.accepted)
          << command << " with a name of " << c.name.size() << " bytes";
      if (!c.accepted && !reply.has_value()) {
        EXPECT_NE(reply.error().find("at most 256 bytes"), std::string::npos) << reply.error();
      }
    }
  }
  // Only the accepted names are recorded.
  EXPECT_EQ(app_.page_listeners().CountFor("main"), 2u);
}

}  // namespace
}  // namespace shellkit
