#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shellkit/win/close_flow.h"
#include "shellkit/win/download_names.h"
#include "shellkit/win/navigation_rules.h"
#include "shellkit/win/process_failures.h"
#include "shellkit/win/wide_text.h"
#include "tests/windows/fakes/fake_event_args.h"

namespace shellkit::win {
namespace {

using namespace testing;  // NOLINT: the fakes

TEST(NavigationRulesTest, FileNavigationsAreCancelledOthersGoOn) {
  struct Case {
    const wchar_t* uri;
    bool cancelled;
  };
  for (const Case& test : {Case{L"file:///C:/Users/u/part.step", true},
                           Case{L"FILE:///C:/x", true},
                           Case{L"file://server/share/x", true},
                           Case{L"https://www.orvane.com/p/home", false},
                           Case{L"shellkit://localhost/index.html", false},
                           Case{L"about:blank", false},
                           Case{L"https://example.com/file:", false}}) {
    ComPtr<FakeNavigationStartingArgs> args = MakeComObject<FakeNavigationStartingArgs>(test.uri);
    EXPECT_EQ(RefuseFileNavigation(args.Get()), test.cancelled) << Utf8(test.uri);
    EXPECT_EQ(args->cancelled(), test.cancelled) << Utf8(test.uri);
  }
}

TEST(NavigationRulesTest, NewWindowRequestsOpenNoWindowAndWebAddressesStayInTheWindow) {
  struct Case {
    const wchar_t* uri;
    std::optional<std::string> load;
  };
  for (const Case& test :
       {Case{L"https://www.orvane.com/p/model/1", "https://www.orvane.com/p/model/1"},
        Case{L"http://127.0.0.1:8848/p/home", "http://127.0.0.1:8848/p/home"},
        Case{L"file:///C:/Windows/win.ini", std::nullopt},
        Case{L"javascript:alert(1)", std::nullopt},
        Case{L"about:blank", std::nullopt}}) {
    ComPtr<FakeNewWindowArgs> args = MakeComObject<FakeNewWindowArgs>(test.uri);
    EXPECT_EQ(KeepNewWindowInWindow(args.Get()), test.load) << Utf8(test.uri);
    EXPECT_TRUE(args->handled()) << Utf8(test.uri);
    EXPECT_FALSE(args->window_given()) << Utf8(test.uri);
  }
}

class DownloadPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              (L"shellkit-downloads-" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::wstring Place(const std::wstring& suggested) {
    ComPtr<FakeDownloadArgs> args = MakeComObject<FakeDownloadArgs>(suggested);
    PlaceDownload(args.Get(), folder_);
    EXPECT_FALSE(args->cancelled());
    return args->path();
  }

  std::filesystem::path folder_;
};

TEST_F(DownloadPlacementTest, TheEnginesSuggestionKeepsOnlyItsSafeLastElement) {
  EXPECT_EQ(Place(L"C:\\Users\\u\\Downloads\\part.step"), (folder_ / L"part.step").wstring());
  EXPECT_EQ(Place(L"..\\..\\Windows\\System32\\evil.dll"), (folder_ / L"evil.dll").wstring());
  EXPECT_EQ(Place(L"C:\\Users\\u\\Downloads\\aux.log"), (folder_ / L"_aux.log").wstring());
  EXPECT_EQ(Place(L"C:\\d\\a<b>c:d|e?.txt. "), (folder_ / L"a_b_c_d_e_.txt").wstring());
}

TEST_F(DownloadPlacementTest, ANameInUseGetsANumberAndChineseNamesStayIntact) {
  std::filesystem::create_directories(folder_);
  std::ofstream(folder_ / L"模型.step") << "x";
  std::ofstream(folder_ / L"模型 (1).step.crdownload") << "x";
  EXPECT_EQ(Place(L"C:\\d\\模型.step"), (folder_ / L"模型 (2).step").wstring());
}

TEST(ProcessFailuresTest, RenderProcessEndsReloadWithinTheLimitThenShowTheErrorPage) {
  CrashReloadPolicy policy(3, std::chrono::seconds(60));
  auto now = CrashReloadPolicy::Clock::now();
  auto fail = [&](COREWEBVIEW2_PROCESS_FAILED_KIND kind, std::chrono::seconds later) {
    return RespondToProcessFailure(MakeComObject<FakeProcessFailedArgs>(kind).Get(), policy,
                                   now + later);
  };
  constexpr auto kRender = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED;
  EXPECT_EQ(fail(kRender, std::chrono::seconds(0)), ProcessFailureResponse::kReload);
  EXPECT_EQ(fail(kRender, std::chrono::seconds(1)), ProcessFailureResponse::kReload);
  EXPECT_EQ(fail(kRender, std::chrono::seconds(2)), ProcessFailureResponse::kReload);
  EXPECT_EQ(fail(kRender, std::chrono::seconds(3)), ProcessFailureResponse::kShowErrorPage);
  // Once the period has passed, the page is loaded again.
  EXPECT_EQ(fail(kRender, std::chrono::seconds(70)), ProcessFailureResponse::kReload);
  EXPECT_EQ(fail(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE,
                 std::chrono::seconds(71)),
            ProcessFailureResponse::kNone);
  EXPECT_EQ(fail(COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED, std::chrono::seconds(72)),
            ProcessFailureResponse::kNone);
  EXPECT_EQ(fail(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED,
                 std::chrono::seconds(73)),
            ProcessFailureResponse::kCloseWindow);
}

TEST(CloseFlowTest, TheWindowClosesWhenThePageAgreesToLeaveAndStaysWhenTheUserStays) {
  CloseFlow flow;
  EXPECT_EQ(flow.OnNavigationStarting(L"about:blank"), CloseFlow::Action::kGoOn);
  EXPECT_EQ(flow.OnCloseRequest(true), CloseFlow::Action::kAskPage);
  EXPECT_EQ(flow.OnCloseRequest(true), CloseFlow::Action::kWait);
  // The user stays: the leave navigation ends without success.
  flow.OnNavigationCompleted(false);
  EXPECT_FALSE(flow.asking());
  EXPECT_EQ(flow.OnCloseRequest(true), CloseFlow::Action::kAskPage);
  EXPECT_EQ(flow.OnNavigationStarting(L"https://www.orvane.com/p/other"), CloseFlow::Action::kWait);
  EXPECT_EQ(flow.OnNavigationStarting(L"about:blank"), CloseFlow::Action::kCloseNow);
}

TEST(CloseFlowTest, AWindowWithoutAPageClosesAtOnce) {
  CloseFlow flow;
  EXPECT_EQ(flow.OnCloseRequest(false), CloseFlow::Action::kCloseNow);
}

}  // namespace
}  // namespace shellkit::win
