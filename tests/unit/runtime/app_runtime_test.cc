/*
 * Runs AppRuntime against a FakeBackend and a string log, so no real window or event loop is
 * needed. A test fills AppParts and a context made from kWindows, then calls Run, which enters
 * backend.loop once the windows exist. That callback plays the page, the user and the system:
 * FakePage commits documents and sends calls, and callbacks stored on the backend stand for system
 * requests. The effects are read back from the fake windows, Run's result and the log. The
 * callbacks are set before Run and capture locals by reference, so those locals must live until
 * Run returns.
 */
#include "shellkit/core/app_runtime.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "shellkit/core/file_drop.h"
#include "shellkit/core/js_sources.h"
#include "shellkit/core/plugins/core_modules.h"
#include "tests/unit/fakes/fake_backend.h"

namespace shellkit {
namespace {

using testing::FakeBackend;
using testing::FakePage;
using std::string_view_literals::operator""sv;

// The two entries differ in what the tests compare: main is shown and has a relative data folder,
// hidden starts unseen and has an absolute one. One url has a leading slash and the other has
// none. Changing a label, a folder or the order here breaks expectations in several tests below.
constexpr std::array kWindows = {
    WindowConfig{.label = "main", .url = "index.html", .title = "Main", .data_directory = "profile"},
    WindowConfig{.label = "hidden", .url = "/other.html", .title = "Hidden", .visible = false,
                 .data_directory = "/var/lib/absolute"},
};
// An empty table with static storage, so the address that Context puts in the config stays valid
// for the whole run.
constexpr PermissionTable kNoRules{};

// The config stores the address of permissions and not a copy, so pass a table that outlives the
// runtime, such as kNoRules or kListenTable; a temporary would not do.
AppContext Context(const PermissionTable& permissions = kNoRules) {
  AppConfig config;
  config.identity.version = "1.2.3";
  config.windows = kWindows;
  config.permissions = &permissions;
  std::expected<AppContext, std::string> context = BuildContext(config);
  EXPECT_TRUE(context.has_value()) << context.error();
  return std::move(*context);
}

// Has one page script and no commands, which is enough to see where a plugin's script lands among
// the page scripts of a window.
Plugin ScriptPlugin() { return Plugin{.name = "extra", .page_scripts = {"/* extra */"}, .register_commands = {}}; }

// The hook records the labels it can already see and the loop callback then looks at the finished
// windows, so both stages must find the two windows.
TEST(AppRuntimeTest, MakesEachConfiguredWindowBeforeTheStartUpHook) {
  FakeBackend backend;
  std::ostringstream log;
  std::vector<std::string> seen_by_hook;
  AppParts parts;
  parts.plugins.push_back(ScriptPlugin());
  parts.setup = [&](AppHandle& app) -> std::expected<void, std::string> {
    for (WebviewWindow* window : app.webview_windows()) seen_by_hook.push_back(window->label());
    return {};
  };
  // Shows that the loop ran at all. The expectations sit inside the callback, and a runtime that
  // never called it would otherwise pass them unnoticed.
  bool checked = false;
  backend.loop = [&](FakeBackend& b) {
    checked = true;
    FakeBackend::Created* main = b.Find("main");
    FakeBackend::Created* hidden = b.Find("hidden");
    // A fatal assertion inside a lambda leaves just the lambda. It keeps the lines below from
    // using a null pointer, while Run and the rest of the test still go on.
    ASSERT_TRUE(main != nullptr && hidden != nullptr);
    EXPECT_EQ(main->window->navigations,
              (std::vector<std::string>{"shellkit://localhost/index.html"}));
    EXPECT_EQ(hidden->window->navigations,
              (std::vector<std::string>{"shellkit://localhost/other.html"}));
    // Both windows are created and loaded, but the one configured with visible = false is not
    // presented.
    EXPECT_EQ(main->window->presented, 1);
    EXPECT_EQ(hidden->window->presented, 0);
    EXPECT_EQ(main->setup.title, "Main");
    // Below the backend's data folder, joined with the system's separator.
#ifdef _WIN32
    EXPECT_EQ(main->setup.data_directory, "/home/user/.local/share\\main\\profile");
#else
    EXPECT_EQ(main->setup.data_directory, "/home/user/.local/share/main/profile");
#endif
    EXPECT_EQ(hidden->setup.data_directory, "/var/lib/absolute");
    // The order counts here: the bridge's own script stands before the plugin's.
    EXPECT_EQ(main->setup.page_scripts,
              (std::vector<std::string>{std::string(js::kBridgeScript), "/* extra */"}));
  };
  AppRuntime runtime(std::move(parts), Context(), backend, log);
  ASSERT_TRUE(runtime.Run().has_value());
  EXPECT_TRUE(checked);
  // Main is first in kWindows, yet the hook sees hidden first: webview_windows gives the two
  // labels in alphabetical order, not in the order of the configuration.
  EXPECT_EQ(seen_by_hook, (std::vector<std::string>{"hidden", "main"}));
  EXPECT_FALSE(backend.quit_requested);
  // Nothing to report but the first start's missing size records (in the
  // profile folders, joined with the system's separator).
  const std::string main_record =
      (std::filesystem::path("/home/user/.local/share") / "main" / "profile" / "window-state.json")
          .string();
  const std::string hidden_record =
      (std::filesystem::path("/var/lib/absolute") / "window-state.json").string();
  // The whole log is compared, so a single extra line fails the test. The lines follow kWindows,
  // main first, unlike the hook's list. The size 800 x 600 is a default, since neither entry of
  // kWindows sets one.
  EXPECT_EQ(log.str(),
            "[shellkit] window 'main': no usable size record (cannot read " + main_record +
                ": No such file or directory); opening at the configured 800 x 600\n"
                "[shellkit] window 'hidden': no usable size record (cannot read " +
                hidden_record + ": No such file or directory); opening at the configured 800 x 600\n");
}

// An error from the hook must stop the start: Run asks the backend to quit, never enters the loop
// and returns the hook's text behind a prefix, so "no deployment" comes back as "the start-up hook
// failed: no deployment".
TEST(AppRuntimeTest, AFailedStartUpHookQuitsAndIsReported) {
  FakeBackend backend;
  bool loop_ran = false;
  backend.loop = [&](FakeBackend&) { loop_ran = true; };
  std::ostringstream log;
  AppParts parts;
  parts.setup = [](AppHandle&) -> std::expected<void, std::string> {
    return std::unexpected("no deployment");
  };
  AppRuntime runtime(std::move(parts), Context(), backend, log);
  std::expected<void, std::string> ran = runtime.Run();
  ASSERT_FALSE(ran.has_value());
  EXPECT_EQ(ran.error(), "the start-up hook failed: no deployment");
  EXPECT_TRUE(backend.quit_requested);
  EXPECT_FALSE(loop_ran);
}

// Here the backend's own run fails. Its text comes back without a prefix, unlike a hook's error,
// and the list of created windows is empty, so windows must not be made before the backend is
// running.
TEST(AppRuntimeTest, ABackendThatCannotRunIsReported) {
  FakeBackend backend;
  backend.run_failure = "cannot open a display";
  std::ostringstream log;
  AppRuntime runtime(AppParts{}, Context(), backend, log);
  std::expected<void, std::string> ran = runtime.Run();
  ASSERT_FALSE(ran.has_value());
  EXPECT_EQ(ran.error(), "cannot open a display");
  EXPECT_TRUE(backend.created.empty());
}

// Commit, Ready, the stale notice and Finish must come out as exactly two events, one start and
// one finish, in that order. A notice counted twice would lengthen the list.
TEST(AppRuntimeTest, PageLoadNotificationsFollowTheCurrentDocument) {
  FakeBackend backend;
  std::ostringstream log;
  std::vector<std::pair<std::string, PageLoadEvent>> events;
  AppParts parts;
  parts.on_page_load = [&](WebviewWindow& window, PageLoadEvent event) {
    events.emplace_back(window.label(), event);
  };
  backend.loop = [&](FakeBackend& b) {
    FakePage page(*b.Find("main"));
    page.Commit("https://www.example.test/p/home");
    // The key is handed over at the commit, once, before the page reports that it is ready.
    EXPECT_EQ(b.Find("main")->window->delivered_keys.size(), 1u);
    page.Ready();
    // A late notice of the document before (another origin) is dropped.
    b.Find("main")->events->OnDocumentReady({.state = FieldState::kPresent,
                                             .value = "shellkit://localhost/index.html"});
    page.Finish();
  };
  AppRuntime runtime(std::move(parts), Context(), backend, log);
  ASSERT_TRUE(runtime.Run().has_value());
  EXPECT_EQ(events, (std::vector<std::pair<std::string, PageLoadEvent>>{
                        {"main", PageLoadEvent::kStarted}, {"main", PageLoadEvent::kFinished}}));
}

// A key belongs to one document and not to an address: the second commit goes to the same url and
// still gets another key. A message under the first key must then be refused, although window and
// origin are unchanged.
TEST(AppRuntimeTest, ANewDocumentGetsANewKeyAndTheOldOneStopsWorking) {
  FakeBackend backend;
  std::ostringstream log;
  AppParts parts;
  // Echoes the address the runtime gives for the caller, so the reply shows which document the
  // call was put down to. Returning false says that the command is not this handler's.
  parts.command_handler = [](const InvokeRequest& request, Responder& responder) {
    if (request.command != "echo") return false;
    responder.Resolve(request.caller.url);
    return true;
  };
  // Filled in after the runtime is built, because the loop callback has to be set before that. The
  // callback captures the pointer by reference and reads it during Run, when it is no longer null.
  AppRuntime* runtime = nullptr;
  backend.loop = [&](FakeBackend& b) {
    FakePage page(*b.Find("main"));
    page.Commit("shellkit://localhost/index.html");
    std::string first_key = page.key();
    EXPECT_EQ(runtime->FindEndpoint("main")->document().key, first_key);
    std::optional<std::string> reply = page.Invoke(1, {{"cmd", "echo"}});
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(Json::parse(*reply),
              (Json{{"id", 1}, {"ok", true}, {"value", "shellkit://localhost/index.html"}}));

    page.Commit("shellkit://localhost/index.html");
    EXPECT_NE(page.key(), first_key);
    // Message lets the test choose the key, here the outdated one. The refusal still carries id 2,
    // so the page can tell which of its calls failed.
    reply = page.Send(page.Message(first_key, 2, {{"cmd", "echo"}}));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(Json::parse(*reply),
              (Json{{"id", 2}, {"ok", false}, {"error", std::string(kForeignCallText)}}));
  };
  AppRuntime app(std::move(parts), Context(), backend, log);
  runtime = &app;
  ASSERT_TRUE(app.Run().has_value());
}

// After OnClosed a call still gets an answer under its own id, 4 here, instead of being dropped in
// silence. No handler in this test knows the command "anything", so the closed window has to be
// noticed before an unknown command is.
TEST(AppRuntimeTest, AClosedWindowRefusesCalls) {
  FakeBackend backend;
  std::ostringstream log;
  backend.loop = [&](FakeBackend& b) {
    FakePage page(*b.Find("main"));
    page.Commit("shellkit://localhost/index.html");
    b.Find("main")->events->OnClosed();
    std::optional<std::string> reply = page.Invoke(4, {{"cmd", "anything"}});
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(Json::parse(*reply),
              (Json{{"id", 4}, {"ok", false}, {"error", std::string(kWindowClosedText)}}));
  };
  AppRuntime runtime(AppParts{}, Context(), backend, log);
  ASSERT_TRUE(runtime.Run().has_value());
}

// Another start of the app arrives as b.activate(). Windows that are visible are presented again
// and nothing else may happen: no new window, no new navigation and no second run of the hook.
TEST(AppRuntimeTest, AnotherStartBringsTheShownWindowsToTheFrontAndOpensNothing) {
  FakeBackend backend;
  std::ostringstream log;
  int hook_calls = 0;
  AppParts parts;
  parts.setup = [&](AppHandle&) -> std::expected<void, std::string> {
    ++hook_calls;
    return {};
  };
  backend.loop = [&](FakeBackend& b) {
    // The fake does not follow Present; the configured hidden window is hidden.
    b.Find("hidden")->window->visible = false;
    b.activate();
    EXPECT_EQ(b.created.size(), 2u);
    // One presentation at the start and one from activate make 2, while hidden stays at 0 through
    // both.
    EXPECT_EQ(b.Find("main")->window->presented, 2);
    EXPECT_EQ(b.Find("hidden")->window->presented, 0);
    EXPECT_EQ(b.Find("main")->window->navigations.size(), 1u);
  };
  AppRuntime runtime(std::move(parts), Context(), backend, log);
  ASSERT_TRUE(runtime.Run().has_value());
  EXPECT_EQ(hook_calls, 1);
}

// Both windows must be closed without a question, the unseen one included. The runtime does not
// tell the backend to quit while it still has windows to close.
TEST(AppRuntimeTest, TheSystemsRequestToEndClosesEveryWindowWithoutAsking) {
  FakeBackend backend;
  std::ostringstream log;
  backend.loop = [&](FakeBackend& b) {
    b.end_requested();
    EXPECT_TRUE(b.Find("main")->window->closed_without_asking);
    EXPECT_TRUE(b.Find("hidden")->window->closed_without_asking);
    EXPECT_FALSE(b.quit_requested);
  };
  AppRuntime runtime(AppParts{}, Context(), backend, log);
  ASSERT_TRUE(runtime.Run().has_value());
}

// run_before_start fires before a window exists, so there is nothing to close and the runtime has
// to tell the backend to quit directly. Run still returns success, as being told to end is not an
// error.
TEST(AppRuntimeTest, TheSystemsRequestToEndBeforeAnyWindowEndsTheLoop) {
  FakeBackend backend;
  backend.run_before_start = [](FakeBackend& b) { b.end_requested(); };
  std::ostringstream log;
  AppRuntime runtime(AppParts{}, Context(), backend, log);
  ASSERT_TRUE(runtime.Run().has_value());
  EXPECT_TRUE(backend.quit_requested);
}

// Gentler than the end request above: each window gets one close request and closed_without_asking
// stays false, so a page keeps its chance to object.
TEST(AppRuntimeTest, TheSessionEndingAsksEveryWindowToCloseAsItsCloseButtonDoes) {
  FakeBackend backend;
  std::ostringstream log;
  backend.loop = [&](FakeBackend& b) {
    b.session_ending();
    for (const char* label : {"main", "hidden"}) {
      EXPECT_EQ(b.Find(label)->window->close_requests, 1) << label;
      EXPECT_FALSE(b.Find(label)->window->closed_without_asking) << label;
    }
    EXPECT_FALSE(b.quit_requested);
  };
  AppRuntime runtime(AppParts{}, Context(), backend, log);
  ASSERT_TRUE(runtime.Run().has_value());
}

// With no window to ask, the gentle request takes the same way out as the hard one and the backend
// is told to quit.
TEST(AppRuntimeTest, TheSessionEndingBeforeAnyWindowEndsTheLoop) {
  FakeBackend backend;
  backend.run_before_start = [](FakeBackend& b) { b.session_ending(); };
  std::ostringstream log;
  AppRuntime runtime(AppParts{}, Context(), backend, log);
  ASSERT_TRUE(runtime.Run().has_value());
  EXPECT_TRUE(backend.quit_requested);
}

// A logout asked for asks every page whether it may be left; no window
// closes (the logout may still be called off), and the answer is given once
// every page answered: "stay" on any one holds the end off.
TEST(AppRuntimeTest, ALogoutQueryAsksEveryPageAndClosesNothing) {
  // kAgrees stands for a page that lets itself be closed without a question. The other two stand
  // for a page that raises the leave question, and for the user's choice in it.
  enum Answer { kAgrees, kLeaves, kStays };
  struct Case {
    const char* what;
    Answer main;
    Answer hidden;
    bool may_end;
  };
  const Case kCases[] = {
      {"both pages agree", kAgrees, kAgrees, true},
      {"the user leaves the first, the second agrees", kLeaves, kAgrees, true},
      {"the user stays on the first", kStays, kAgrees, false},
      {"the user stays on the second", kAgrees, kStays, false},
  };
  for (const Case& c : kCases) {
    FakeBackend backend;
    std::ostringstream log;
    backend.loop = [&](FakeBackend& b) {
      // A list and not a single flag, so that a second call of the answer callback would show up
      // in the comparison below.
      std::vector<bool> answers;
      b.session_end_query([&answers](bool may_end) { answers.push_back(may_end); });
      const std::pair<const char*, Answer> pages[] = {{"main", c.main}, {"hidden", c.hidden}};
      for (const auto& [label, answer] : pages) {
        FakeBackend::Created& window = *b.Find(label);
        EXPECT_EQ(window.window->pages_asked_to_close, 1) << c.what << ", " << label;
        // Checked before each page answers. In the case "the user stays on the first" the outcome
        // is settled once main has answered, yet hidden must still have its turn before false is
        // passed on, so an early answer fails here.
        EXPECT_TRUE(answers.empty()) << c.what << ": answered before every page did";
        if (answer == kAgrees) {
          window.events->OnPageAgreedToClose();
        } else {
          // For kLeaves three notices follow one another: the question, the user's answer and then
          // the page's agreement. For kStays the agreement never comes, so the runtime must settle
          // that page from the answer alone.
          EXPECT_TRUE(window.events->OnLeaveQuestion()) << c.what << ", " << label;
          window.events->OnLeaveQuestionAnswered(answer == kLeaves);
          // The engine's agreement that follows "leave" closes nothing.
          if (answer == kLeaves) window.events->OnPageAgreedToClose();
        }
      }
      EXPECT_EQ(answers, std::vector<bool>{c.may_end}) << c.what;
      for (const char* label : {"main", "hidden"}) {
        testing::FakeWebviewWindow& window = *b.Find(label)->window;
        // These are counts of calls, so a sum of 0 means that none of the three was made.
        EXPECT_EQ(window.closes + window.closes_ending_page + window.close_requests, 0) << c.what;
        EXPECT_FALSE(window.closed_without_asking) << c.what;
      }
      // No answer limit: a slow page is waited for.
      EXPECT_TRUE(b.PendingDelays().empty()) << c.what;
      EXPECT_FALSE(b.quit_requested) << c.what;
    };
    AppRuntime runtime(AppParts{}, Context(), backend, log);
    ASSERT_TRUE(runtime.Run().has_value()) << c.what;
  }
}

// There is no page to ask, so the single answer is true. Unlike the two requests that end the loop
// above, a query must leave the backend running, because it only asks whether the end would be
// possible.
TEST(AppRuntimeTest, ALogoutQueryBeforeAnyWindowMayEndAtOnce) {
  FakeBackend backend;
  std::vector<bool> answers;
  backend.run_before_start = [&answers](FakeBackend& b) {
    b.session_end_query([&answers](bool may_end) { answers.push_back(may_end); });
  };
  std::ostringstream log;
  AppRuntime runtime(AppParts{}, Context(), backend, log);
  ASSERT_TRUE(runtime.Run().has_value());
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(backend.quit_requested);
}

// Local pages and the pages of www.example.test may listen to events; no
// other page may.
constexpr std::array kWindowPatterns = {"*"sv};
// Matches kListeningSite but not kRefusedSite. Those two differ in the host alone, so the
// different treatment of the pages below comes from this pattern.
constexpr std::array kListenerSites = {"https://www.example.test/*"sv};
constexpr std::array kEventCommands = {"listen"sv, "unlisten"sv};
constexpr std::array kEventSet = {CommandSet{.module = "event", .commands = kEventCommands}};
constexpr std::array kListenRules = {PermissionRule{.windows = kWindowPatterns,
                                                    .local_pages = true,
                                                    .remote_urls = kListenerSites,
                                                    .allow = kEventSet,
                                                    .deny = {}}};
constexpr PermissionTable kListenTable{.rules = kListenRules, .opener_url_scope = {}};

constexpr char kListeningSite[] = "https://www.example.test/p/home";
constexpr char kRefusedSite[] = "https://evil.example.test/p/home";

// CoreModulesPlugin supplies the event commands that Listen calls, so the tests that listen build
// their runtime from these parts and not from a bare AppParts.
AppParts EventParts() {
  AppParts parts;
  parts.plugins.push_back(CoreModulesPlugin());
  return parts;
}

// The reply to a call as {ok, value or error}, without its id.
Json Outcome(const std::optional<std::string>& reply) {
  // A missing reply turns into a text, which equals none of the expected objects, so the
  // comparison fails with a readable value and the empty optional is never read.
  if (!reply) return "no reply";
  Json parsed = Json::parse(*reply);
  // Dropped so that replies to calls with different ids can be compared with one constant such as
  // kDone.
  parsed.erase("id");
  return parsed;
}

// Sends the command through the bridge as a page would, so that the permission rules and the
// record keeping both take part.
Json Listen(FakePage& page, std::uint64_t id, std::string_view event) {
  return Outcome(page.Invoke(id, {{"cmd", "plugin:event|listen"}, {"args", {{"event", event}}}}));
}

const Json kDone = {{"ok", true}, {"value", nullptr}};

TEST(AppRuntimeTest, ListenRecordsBelongToTheDocumentAndGoWithIt) {
  FakeBackend backend;
  std::ostringstream log;
  AppRuntime* runtime = nullptr;
  backend.loop = [&](FakeBackend& b) {
    FakePage page(*b.Find("main"));
    // The first round is a reload of the same address, the second a move to a local page, which
    // may listen as well. The record has to go in both, so it is tied to the document and not to
    // the address or the permission.
    for (const char* next : {kListeningSite, "shellkit://localhost/index.html"}) {
      SCOPED_TRACE(next);
      page.Commit(kListeningSite);
      EXPECT_EQ(Listen(page, 1, "model-saved"), kDone);
      // Without this check the ones after the next commit would also hold if nothing had ever been
      // recorded.
      EXPECT_TRUE(runtime->page_listeners().Listens("main", "model-saved"));
      // A reload or another page: the record of the document before is gone.
      page.Commit(next);
      EXPECT_FALSE(runtime->page_listeners().Listens("main", "model-saved"));
      EXPECT_EQ(runtime->page_listeners().CountFor("main"), 0u);
    }
    page.Commit(kListeningSite);
    EXPECT_EQ(Listen(page, 2, "model-saved"), kDone);
    // Closing the window must clear its records too, with no new document to trigger it.
    b.Find("main")->events->OnClosed();
    EXPECT_EQ(runtime->page_listeners().CountFor("main"), 0u);
  };
  AppRuntime app(EventParts(), Context(kListenTable), backend, log);
  runtime = &app;
  ASSERT_TRUE(app.Run().has_value());
}

// Which document an event is for is the runtime's: the one shown now, named
// to the backend by its bridge key, so that an event never reaches a
// document that came after it; a closed window gets none.
TEST(AppRuntimeTest, AnEventGoesToTheDocumentShownNowNamedByItsKey) {
  FakeBackend backend;
  std::ostringstream log;
  AppRuntime* runtime = nullptr;
  backend.loop = [&](FakeBackend& b) {
    FakeBackend::Created* main = b.Find("main");
    FakePage page(*main);
    page.Commit(kListeningSite);
    const std::string first_key = page.key();
    // With an empty key the comparison of emitted keys below would show nothing about the
    // document.
    ASSERT_FALSE(first_key.empty());
    // The page has not called listen, yet the event is expected to go out: EmitToPage picks the
    // document and does not consult the listener records, unlike the handling of dragged files
    // below.
    runtime->EmitToPage("main", "model-saved", Json{{"id", 7}});
    page.Commit(kListeningSite);
    ASSERT_NE(page.key(), first_key);
    runtime->EmitToPage("main", "model-saved", Json{{"id", 8}});
    runtime->EmitToPage("nowhere", "model-saved", Json{{"id", 9}});
    // The events with ids 7 and 8 arrived. The one with id 9 went to a label that no window has
    // and was dropped without an error.
    ASSERT_EQ(main->window->emitted.size(), 2u);
    EXPECT_EQ(main->window->emitted[0].key, first_key);
    EXPECT_EQ(main->window->emitted[0].payload, (Json{{"id", 7}}));
    EXPECT_EQ(main->window->emitted[1].key, page.key());
    EXPECT_EQ(main->window->emitted[1].event, "model-saved");
    main->events->OnClosed();
    runtime->EmitToPage("main", "model-saved", Json{{"id", 10}});
    EXPECT_EQ(main->window->emitted.size(), 2u);
  };
  AppRuntime app(EventParts(), Context(kListenTable), backend, log);
  runtime = &app;
  ASSERT_TRUE(app.Run().has_value());
}

// Takes one document through its limit: fill it, be refused, repeat a known name, free a place and
// fill that again.
TEST(AppRuntimeTest, ADocumentListensToAtMostTheCappedNumberOfNames) {
  FakeBackend backend;
  std::ostringstream log;
  AppRuntime* runtime = nullptr;
  backend.loop = [&](FakeBackend& b) {
    FakePage page(*b.Find("main"));
    page.Commit(kListeningSite);
    const std::size_t cap = PageListeners::kMaxEventsPerDocument;
    for (std::size_t i = 0; i < cap; ++i) {
      // Call ids start at 1, because 0 is not a valid id on the channel. The names run from e0 to
      // the one numbered cap - 1, which makes exactly cap of them.
      ASSERT_EQ(Listen(page, i + 1, "e" + std::to_string(i)), kDone) << i;
    }
    Json refused = {{"ok", false}, {"error", TooManyListenersText()}};
    EXPECT_EQ(Listen(page, 1000, "one-more"), refused);
    EXPECT_NE(TooManyListenersText().find(std::to_string(cap)), std::string::npos);
    // Listening again to a recorded name is no new name.
    EXPECT_EQ(Listen(page, 1001, "e0"), kDone);
    EXPECT_EQ(runtime->page_listeners().CountFor("main"), cap);
    // Other windows keep their own allowance.
    FakePage other(*b.Find("hidden"));
    other.Commit(kListeningSite);
    EXPECT_EQ(Listen(other, 1, "one-more"), kDone);
    // Stopping frees a place.
    EXPECT_EQ(Outcome(page.Invoke(1002, {{"cmd", "plugin:event|unlisten"}, {"args", {{"event", "e0"}}}})),
              kDone);
    // Unlisten brought the count from cap down to cap - 1. This name brings it back to cap, so the
    // next new one is refused again.
    EXPECT_EQ(Listen(page, 1003, "one-more"), kDone);
    EXPECT_EQ(Listen(page, 1004, "another"), refused);
    // The next document starts with none.
    page.Commit(kListeningSite);
    EXPECT_EQ(Listen(page, 1, "another"), kDone);
    EXPECT_EQ(runtime->page_listeners().CountFor("main"), 1u);
  };
  AppRuntime app(EventParts(), Context(kListenTable), backend, log);
  runtime = &app;
  ASSERT_TRUE(app.Run().has_value());
}

// A drag event is forwarded when the document shown now may listen and has a record for that
// event's name. The cases test these two conditions apart, and also documents that follow one
// which did listen in the same window.
TEST(AppRuntimeTest, DraggedFilesReachOnlyADocumentThatMayListenAndListens) {
  const std::vector<std::string> paths = {"/home/user/model.stl"};
  const Json payload = {{"paths", paths}, {"position", {{"x", 1}, {"y", 2}}}};
  struct Case {
    const char* name;
    const char* page;
    bool listens;
    // The permitted document the window showed before, which listened.
    bool listened_before;
    bool delivered;
  };
  const std::vector<Case> cases = {
      {"permitted page that listens", kListeningSite, true, false, true},
      {"local page that listens", "shellkit://localhost/index.html", true, false, true},
      {"permitted page that does not listen", kListeningSite, false, false, false},
      {"refused page after a permitted one that listened", kRefusedSite, false, true, false},
      {"permitted page after one that listened", kListeningSite, false, true, false},
  };
  // Each case has its own backend and runtime, so emitted events and listener records cannot carry
  // over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeBackend backend;
    std::ostringstream log;
    backend.loop = [&](FakeBackend& b) {
      FakeBackend::Created* main = b.Find("main");
      FakePage page(*main);
      if (c.listened_before) {
        page.Commit(kListeningSite);
        for (std::string_view event : {kDragEnterEvent, kDragDropEvent}) {
          ASSERT_EQ(Listen(page, 1, event), kDone);
        }
      }
      page.Commit(c.page);
      if (c.listens) {
        // Drag-over is not among the names listened to, although it is sent below, so it must be
        // missing even where the other two arrive.
        for (std::string_view event : {kDragEnterEvent, kDragDropEvent}) {
          ASSERT_EQ(Listen(page, 2, event), kDone);
        }
      }
      main->events->OnFileDragEvent(kDragEnterEvent, payload);
      main->events->OnFileDragEvent(kDragOverEvent, payload);
      main->events->OnFileDragEvent(kDragDropEvent, payload);
      std::vector<std::string> heard;
      for (const auto& emitted : main->window->emitted) heard.push_back(emitted.event);
      std::vector<std::string> expected;
      // Two of the three events sent, in the order of sending. In the cases without delivery the
      // list stays empty, and then the loop over emitted events has nothing to check.
      if (c.delivered) expected = {std::string(kDragEnterEvent), std::string(kDragDropEvent)};
      EXPECT_EQ(heard, expected);
      for (const auto& emitted : main->window->emitted) {
        EXPECT_EQ(emitted.payload, payload);
        // Ties the event to the document shown now and not to one that listened before it.
        EXPECT_EQ(emitted.key, page.key());
      }
    };
    AppRuntime runtime(EventParts(), Context(kListenTable), backend, log);
    ASSERT_TRUE(runtime.Run().has_value());
  }
}

// The refused listen call must leave no record behind, so the drop that follows does not hand its
// paths to the page.
TEST(AppRuntimeTest, ARefusedPageCannotListenToDraggedFiles) {
  FakeBackend backend;
  std::ostringstream log;
  backend.loop = [&](FakeBackend& b) {
    FakeBackend::Created* main = b.Find("main");
    FakePage page(*main);
    page.Commit(kRefusedSite);
    Json refused = Listen(page, 1, kDragDropEvent);
    // Just the flag is compared, so this test does not fix the wording of a permission refusal.
    EXPECT_EQ(refused["ok"], false);
    main->events->OnFileDragEvent(kDragDropEvent, Json{{"paths", {"/etc/passwd"}}});
    EXPECT_TRUE(main->window->emitted.empty());
  };
  AppRuntime runtime(EventParts(), Context(kListenTable), backend, log);
  ASSERT_TRUE(runtime.Run().has_value());
}

}  // namespace
}  // namespace shellkit
