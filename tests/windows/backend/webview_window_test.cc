// WinWebviewWindow in a real Win32 window (wine's), with the engine's
// environment, controller and web view as fakes.
#include "shellkit/win/webview_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "shellkit/win/channel_messages.h"
#include "shellkit/win/permission_requests.h"
#include "shellkit/win/wide_text.h"
#include "shellkit/win/window_class.h"
#include "tests/windows/fakes/fake_engine.h"

namespace shellkit::win {
namespace {

using testing::FakeEnvironment;
using testing::FakeFile;
using testing::FakePermissionArgs;
using testing::FakeWebView;

// Hands each committed document a key, as the runtime does, and records the
// rest.
class RecordingEvents final : public WindowEvents {
 public:
  void OnDocumentCommitted(std::string_view href) override {
    committed.emplace_back(href);
    window->DeliverDocumentKey("key-" + std::to_string(committed.size()));
  }
  void OnDocumentReady(const RawText& href) override { ready.push_back(href.value); }
  void OnLoadFinished() override { ++loads_finished; }
  void OnFrameDocument(const RawText&) override {}
  bool OnCapabilityRequest(Capability capability, std::string_view page) override {
    asked.emplace_back(capability, std::string(page));
    return std::find(allowed.begin(), allowed.end(), capability) != allowed.end();
  }
  bool CapabilityState(Capability, std::string_view) override { return false; }
  void OnFileDragEvent(std::string_view event, const Json& payload) override {
    drags.emplace_back(std::string(event), payload);
  }
  void OnBridgeMessage(const RawBridgeMessage& message, BridgeReplySink reply) override {
    messages.push_back(message.value);
    replies.push_back(std::move(reply));
  }
  void OnClosing() override { ++closings; }
  void OnClosed() override { closed = true; }

  BackendWindow* window = nullptr;
  int closings = 0;
  std::vector<std::string> committed;
  std::vector<std::string> ready;
  std::vector<std::string> messages;
  std::vector<BridgeReplySink> replies;
  int loads_finished = 0;
  bool closed = false;
  std::vector<std::pair<std::string, Json>> drags;
  std::vector<Capability> allowed;
  std::vector<std::pair<Capability, std::string>> asked;
};

class WebviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.module = GetModuleHandleW(nullptr);
    RegisterShellWindowClass(context_.module);
    context_.start_environment = [this](const std::wstring& folder,
                                        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) {
      data_directory_ = folder;
      return done->Invoke(S_OK, environment_.Get());
    };
    context_.window_gone = [this] { ++windows_gone_; };
    context_.start_network_watch = [this](NetworkWatch::Changed changed) {
      network_changed_ = std::move(changed);
      return std::unique_ptr<NetworkWatch>();
    };
    config_.label = "main";
    config_.title = "澄岳3DCAD-智能设计";
    window_ = std::make_unique<WinWebviewWindow>(
        context_,
        WindowSetup{.config = &config_,
                    .title = "澄岳3DCAD-智能设计",
                    .data_directory = "C:\\profiles\\main\\orvane-session-3dshape",
                    .page_scripts = {"window.pageScriptOne = 1;", "window.pageScriptTwo = 2;"}},
        events_);
    events_.window = window_.get();
  }

  FakeWebView& webview() { return *environment_->webview.Get(); }

  // Whether any script handed to the engine carries `text`.
  bool AnyScriptHas(const std::wstring& text) {
    auto has = [&text](const std::wstring& script) { return script.find(text) != std::wstring::npos; };
    return std::any_of(webview().scripts.begin(), webview().scripts.end(), has) ||
           std::any_of(webview().document_scripts.begin(), webview().document_scripts.end(), has);
  }

  WindowContext context_;
  ComPtr<FakeEnvironment> environment_ = MakeComObject<FakeEnvironment>();
  WindowConfig config_;
  RecordingEvents events_;
  std::wstring data_directory_;
  int windows_gone_ = 0;
  NetworkWatch::Changed network_changed_;
  std::unique_ptr<WinWebviewWindow> window_;
};

TEST_F(WebviewWindowTest, TheClientAreaIs800By600AndTheWebViewFillsIt) {
  RECT client{};
  ASSERT_TRUE(GetClientRect(window_->hwnd(), &client));
  UINT dpi = GetDpiForWindow(window_->hwnd());
  EXPECT_EQ(client.right - client.left, MulDiv(800, dpi, 96));
  EXPECT_EQ(client.bottom - client.top, MulDiv(600, dpi, 96));
  EXPECT_EQ(window_->inner_size().width, 800);
  EXPECT_EQ(window_->inner_size().height, 600);
  RECT bounds = environment_->controller->bounds;
  EXPECT_EQ(bounds.right - bounds.left, client.right - client.left);
  EXPECT_EQ(bounds.bottom - bounds.top, client.bottom - client.top);
  EXPECT_EQ(window_->title(), "澄岳3DCAD-智能设计");
  EXPECT_TRUE(window_->is_resizable());
  EXPECT_TRUE(window_->is_maximizable());
  EXPECT_TRUE(window_->is_minimizable());
  EXPECT_TRUE(window_->is_closable());
  EXPECT_FALSE(window_->is_visible());
  window_->Present();
  EXPECT_TRUE(window_->is_visible());
  EXPECT_FALSE(window_->is_maximized());
}

TEST_F(WebviewWindowTest, TheEngineRunsOnTheProfileFolderWithScriptsAndMessagesOnZoomOff) {
  EXPECT_EQ(data_directory_, L"C:\\profiles\\main\\orvane-session-3dshape");
  EXPECT_EQ(environment_->parent_window, window_->hwnd());
  EXPECT_TRUE(webview().settings().script_enabled);
  EXPECT_TRUE(webview().settings().web_messages_enabled);
  EXPECT_FALSE(webview().settings().zoom_control_enabled);
  // The channel first, then the window's keys, the frames' file-drag
  // refusal, then the page scripts, each page script for the top-level
  // document only.
  ASSERT_EQ(webview().document_scripts.size(), 5u);
  EXPECT_NE(webview().document_scripts[0].find(L"chrome.webview"), std::wstring::npos);
  EXPECT_NE(webview().document_scripts[1].find(L"shortcut"), std::wstring::npos);
  EXPECT_NE(webview().document_scripts[2].find(L"'dragover'"), std::wstring::npos);
  EXPECT_EQ(webview().document_scripts[3].rfind(L"if (window === window.top) {", 0), 0u);
  EXPECT_NE(webview().document_scripts[3].find(L"window.pageScriptOne = 1;"), std::wstring::npos);
  EXPECT_NE(webview().document_scripts[4].find(L"window.pageScriptTwo = 2;"), std::wstring::npos);
}

TEST_F(WebviewWindowTest, TheFirstPageLoadsOnceTheScriptsAreInPlace) {
  ASSERT_TRUE(window_->Navigate(*Url::Parse("shellkit://localhost/index.html")).has_value());
  ASSERT_EQ(webview().navigations.size(), 1u);
  EXPECT_EQ(webview().navigations[0], L"shellkit://localhost/index.html");
}

TEST_F(WebviewWindowTest, ACommittedDocumentsKeyArrivesByPostedMessageNeverByScript) {
  webview().CommitDocument(L"https://www.orvane.com/p/home");
  ASSERT_EQ(events_.committed, std::vector<std::string>{"https://www.orvane.com/p/home"});
  ASSERT_EQ(webview().posted.size(), 1u);
  EXPECT_EQ(webview().posted[0], L"key\nkey-1");
  EXPECT_FALSE(AnyScriptHas(L"key-1"));
  // Page scripts run on the page-load notifications, as on Linux; never the key.
  window_->EvaluateScript("window.x = 1;");
  EXPECT_EQ(webview().scripts.size(), 1u);
  EXPECT_FALSE(AnyScriptHas(L"key-1"));
}

TEST_F(WebviewWindowTest, TheEnginesOwnErrorPageIsCommittedWithANeutralAddress) {
  webview().CommitDocument(L"https://www.orvane.com/p/home", /*error_page=*/true);
  EXPECT_EQ(events_.committed, std::vector<std::string>{"about:blank"});
}

TEST_F(WebviewWindowTest, CallsAndReadyNoticesReachTheRuntimeWithTheSourceAsAddress) {
  webview().CommitDocument(L"https://www.orvane.com/p/home");
  webview().ReceiveMessage(L"https://www.orvane.com/p/home",
                           L"call\nkey-1\nhttps://evil.example/\n5\n{\"cmd\":\"greet\"}");
  webview().ReceiveMessage(L"https://www.orvane.com/p/home", L"ready\nhttps://evil.example/");
  ASSERT_EQ(events_.messages.size(), 1u);
  EXPECT_EQ(events_.messages[0], "key-1\nhttps://www.orvane.com/p/home\n5\n{\"cmd\":\"greet\"}");
  EXPECT_EQ(events_.ready, std::vector<std::string>{"https://www.orvane.com/p/home"});
  events_.replies[0]("{\"id\":5,\"ok\":true,\"value\":null}");
  EXPECT_EQ(webview().posted.back(), L"reply\n{\"id\":5,\"ok\":true,\"value\":null}");
}

TEST_F(WebviewWindowTest, ARepliesForAReplacedDocumentAreDropped) {
  webview().CommitDocument(L"https://www.orvane.com/p/home");
  webview().ReceiveMessage(L"https://www.orvane.com/p/home",
                           L"call\nkey-1\nx\n1\n{\"cmd\":\"greet\"}");
  webview().CommitDocument(L"https://www.orvane.com/p/other");
  std::size_t posted = webview().posted.size();
  events_.replies[0]("{\"id\":1,\"ok\":true,\"value\":\"late\"}");
  EXPECT_EQ(webview().posted.size(), posted);
}

TEST_F(WebviewWindowTest, FileNavigationsAreCancelledAndNewWindowsStayInTheWindow) {
  EXPECT_TRUE(webview().StartNavigation(L"file:///C:/Users/u/part.step")->cancelled());
  EXPECT_FALSE(webview().StartNavigation(L"https://www.orvane.com/p/home")->cancelled());
  auto request = webview().RequestNewWindow(L"https://www.orvane.com/p/model/7");
  EXPECT_TRUE(request->handled());
  EXPECT_FALSE(request->window_given());
  ASSERT_FALSE(webview().navigations.empty());
  EXPECT_EQ(webview().navigations.back(), L"https://www.orvane.com/p/model/7");
}

TEST_F(WebviewWindowTest, EndedPageProcessesReloadThreeTimesThenTheErrorPageShows) {
  webview().CommitDocument(L"https://www.orvane.com/p/home");
  for (int i = 0; i < 4; ++i) {
    webview().FailProcess(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
  }
  EXPECT_EQ(webview().reloads, 3);
  ASSERT_EQ(webview().documents.size(), 1u);
  EXPECT_NE(webview().documents[0].find(L"页面意外退出"), std::wstring::npos);
}

TEST_F(WebviewWindowTest, AFailedLoadShowsTheErrorPageACancelledOneDoesNot) {
  webview().CompleteNavigation(false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED);
  EXPECT_TRUE(webview().documents.empty());
  webview().CompleteNavigation(false, COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT);
  ASSERT_EQ(webview().documents.size(), 1u);
  EXPECT_NE(webview().documents[0].find(L"无法打开页面"), std::wstring::npos);
  EXPECT_EQ(events_.loads_finished, 2);
}

TEST_F(WebviewWindowTest, TheStartGeometrySetsTheClientAreaAndTheNormalSizeOutlivesMaximizing) {
  window_->SetStartGeometry({.inner_width = 1000, .inner_height = 700, .maximized = true});
  EXPECT_EQ(window_->inner_size().width, 1000);
  EXPECT_EQ(window_->inner_size().height, 700);
  window_->Present();
  EXPECT_TRUE(window_->is_maximized());
  EXPECT_EQ(window_->normal_inner_size().width, 1000);
  EXPECT_EQ(window_->normal_inner_size().height, 700);
  std::optional<WebviewWindow::Size> room = window_->inner_room();
  ASSERT_TRUE(room.has_value());
  EXPECT_GT(room->width, 0);
  EXPECT_GT(room->height, 0);
}

TEST_F(WebviewWindowTest, TheRuntimeHearsOfTheClosingWhileTheGeometryCanStillBeRead) {
  window_->CloseWithoutAsking();
  EXPECT_EQ(events_.closings, 1);
  EXPECT_TRUE(events_.closed);
}

TEST_F(WebviewWindowTest, ACloseRequestAsksThePageAndClosesOnlyWhenItLeaves) {
  webview().CommitDocument(L"https://www.orvane.com/p/home");
  SendMessageW(window_->hwnd(), WM_CLOSE, 0, 0);
  ASSERT_FALSE(webview().navigations.empty());
  EXPECT_EQ(webview().navigations.back(), L"about:blank");
  EXPECT_FALSE(events_.closed);
  // The user stays.
  webview().CompleteNavigation(false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED);
  EXPECT_FALSE(events_.closed);
  EXPECT_NE(window_->hwnd(), nullptr);
  // Asked again, the page lets go.
  SendMessageW(window_->hwnd(), WM_CLOSE, 0, 0);
  webview().StartNavigation(L"about:blank");
  EXPECT_TRUE(events_.closed);
  EXPECT_EQ(window_->hwnd(), nullptr);
  EXPECT_TRUE(environment_->controller->closed);
  EXPECT_EQ(windows_gone_, 1);
}

TEST_F(WebviewWindowTest, ShortcutsThePageLetThroughReloadAndToggleFullScreen) {
  webview().CommitDocument(L"https://www.orvane.com/p/home");
  webview().ReceiveMessage(L"https://www.orvane.com/p/home", L"shortcut\nF5 ");
  webview().ReceiveMessage(L"https://www.orvane.com/p/home", L"shortcut\nR c");
  EXPECT_EQ(webview().reloads, 2);
  webview().ReceiveMessage(L"https://www.orvane.com/p/home", L"shortcut\nR cs");
  EXPECT_EQ(webview().protocol_calls, std::vector<std::wstring>{L"Page.reload"});
  webview().ReceiveMessage(L"https://www.orvane.com/p/home", L"shortcut\nF11 ");
  EXPECT_TRUE(window_->is_fullscreen());
  webview().ReceiveMessage(L"https://www.orvane.com/p/home", L"shortcut\nEscape ");
  EXPECT_FALSE(window_->is_fullscreen());
}

TEST_F(WebviewWindowTest, FileDragsOfTheDocumentReachTheRuntimeWithTheDroppedPaths) {
  const std::wstring kPage = L"https://www.orvane.com/p/home";
  webview().CommitDocument(kPage);  // its key is "key-1"
  std::vector<ComPtr<IUnknown>> files = {MakeComObject<FakeFile>(L"C:\\Users\\用户\\零件.step"),
                                         MakeComObject<FakeFile>(L"\\\\server\\share\\a.stl")};
  // Page code can post drag texts and attach files it holds, but has no key.
  webview().ReceiveMessage(kPage, L"drag\nkey-0\ndrop\n5\n6", files);
  webview().ReceiveMessage(kPage, L"drag\n\ndrop\n5\n6", files);
  EXPECT_TRUE(events_.drags.empty());

  webview().ReceiveMessage(kPage, L"drag\nkey-1\nover\n10\n20.5");
  webview().ReceiveMessage(kPage, L"drag\nkey-1\nover\n11\n21");
  webview().ReceiveMessage(kPage, L"drag\nkey-1\ndrop\n12\n22", files);
  const Json kNoPaths = Json::array();
  const std::vector<std::pair<std::string, Json>> kDropped = {
      {"shellkit://drag-enter", {{"paths", kNoPaths}, {"position", {{"x", 10}, {"y", 20.5}}}}},
      {"shellkit://drag-over", {{"paths", kNoPaths}, {"position", {{"x", 11}, {"y", 21}}}}},
      {"shellkit://drag-drop",
       {{"paths", {"C:\\Users\\用户\\零件.step", "\\\\server\\share\\a.stl"}},
        {"position", {{"x", 12}, {"y", 22}}}}},
  };
  EXPECT_EQ(events_.drags, kDropped);

  // A drag that leaves again; then the replaced document's key is refused.
  events_.drags.clear();
  webview().ReceiveMessage(kPage, L"drag\nkey-1\nover\n1\n2");
  webview().ReceiveMessage(kPage, L"drag\nkey-1\nleave\n0\n0");
  ASSERT_EQ(events_.drags.size(), 2u);
  EXPECT_EQ(events_.drags[1].first, "shellkit://drag-leave");
  webview().CommitDocument(kPage);
  webview().ReceiveMessage(kPage, L"drag\nkey-1\nover\n1\n2");
  webview().ReceiveMessage(kPage, L"drag\nkey-2\nover\nx\n2");
  EXPECT_EQ(events_.drags.size(), 2u);
}

TEST_F(WebviewWindowTest, PermissionRequestsAreDecidedByTheRuntimeForThePageAndNotKept) {
  webview().CommitDocument(L"https://www.orvane.com/p/model");
  events_.allowed = {Capability::kCamera, Capability::kClipboardRead};
  struct Case {
    COREWEBVIEW2_PERMISSION_KIND kind;
    Capability asked;
    COREWEBVIEW2_PERMISSION_STATE state;
  };
  const Case kCases[] = {
      {COREWEBVIEW2_PERMISSION_KIND_CAMERA, Capability::kCamera, COREWEBVIEW2_PERMISSION_STATE_ALLOW},
      {COREWEBVIEW2_PERMISSION_KIND_MICROPHONE, Capability::kMicrophone,
       COREWEBVIEW2_PERMISSION_STATE_DENY},
      {COREWEBVIEW2_PERMISSION_KIND_CLIPBOARD_READ, Capability::kClipboardRead,
       COREWEBVIEW2_PERMISSION_STATE_ALLOW},
      {COREWEBVIEW2_PERMISSION_KIND_GEOLOCATION, Capability::kGeolocation,
       COREWEBVIEW2_PERMISSION_STATE_DENY},
      {COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, Capability::kNotifications,
       COREWEBVIEW2_PERMISSION_STATE_DENY},
      {COREWEBVIEW2_PERMISSION_KIND_LOCAL_FONTS, Capability::kUnknown,
       COREWEBVIEW2_PERMISSION_STATE_DENY},
      {COREWEBVIEW2_PERMISSION_KIND_FILE_READ_WRITE, Capability::kUnknown,
       COREWEBVIEW2_PERMISSION_STATE_DENY},
  };
  for (const Case& c : kCases) {
    events_.asked.clear();
    // The asking frame's address does not decide; the page's does.
    ComPtr<FakePermissionArgs> args =
        webview().RequestPermission(c.kind, L"https://frame.example/widget");
    const std::vector<std::pair<Capability, std::string>> kAsked = {
        {c.asked, "https://www.orvane.com/p/model"}};
    EXPECT_EQ(events_.asked, kAsked) << static_cast<int>(c.kind);
    EXPECT_EQ(args->state, c.state) << static_cast<int>(c.kind);
    EXPECT_EQ(args->saves_in_profile, FALSE) << static_cast<int>(c.kind);
  }
}

// The rule itself: the fake web view is no ICoreWebView2_27, which raises
// the event.
TEST_F(WebviewWindowTest, AScreenCaptureGoesOnOnlyWhenTheRuntimeGrantsIt) {
  for (bool granted : {false, true}) {
    events_.asked.clear();
    events_.allowed = granted ? std::vector<Capability>{Capability::kScreenCapture}
                              : std::vector<Capability>{};
    ComPtr<testing::FakeScreenCaptureArgs> args = MakeComObject<testing::FakeScreenCaptureArgs>();
    DecideScreenCapture(args.Get(), "https://www.orvane.com/p/model", events_);
    const std::vector<std::pair<Capability, std::string>> kAsked = {
        {Capability::kScreenCapture, "https://www.orvane.com/p/model"}};
    EXPECT_EQ(events_.asked, kAsked);
    EXPECT_EQ(args->cancel, granted ? FALSE : TRUE);
  }
}

TEST_F(WebviewWindowTest, APageThatFailedForLackOfNetworkLoadsAgainWhenTheNetworkReturns) {
  const std::wstring kPage = L"https://www.orvane.com/p/model";
  ASSERT_TRUE(network_changed_);
  struct Case {
    COREWEBVIEW2_WEB_ERROR_STATUS status;
    bool other_page_meanwhile;
    bool loads_again;
  };
  const Case kCases[] = {
      {COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED, false, true},
      {COREWEBVIEW2_WEB_ERROR_STATUS_DISCONNECTED, false, true},
      {COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT, false, true},
      {COREWEBVIEW2_WEB_ERROR_STATUS_SERVER_UNREACHABLE, false, true},
      {COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT, false, true},
      {COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_EXPIRED, false, false},
      {COREWEBVIEW2_WEB_ERROR_STATUS_VALID_PROXY_AUTHENTICATION_REQUIRED, false, false},
      {COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED, true, false},
  };
  for (const Case& c : kCases) {
    webview().StartNavigation(kPage);
    webview().source = kPage;
    webview().CompleteNavigation(false, c.status);
    // The error page's own load is not another page.
    webview().StartNavigation(L"about:blank");
    if (c.other_page_meanwhile) webview().StartNavigation(L"https://www.orvane.com/p/other");
    webview().navigations.clear();
    network_changed_(false);
    EXPECT_TRUE(webview().navigations.empty()) << static_cast<int>(c.status);
    network_changed_(true);
    network_changed_(true);
    const std::vector<std::wstring> kExpected =
        c.loads_again ? std::vector<std::wstring>{kPage} : std::vector<std::wstring>{};
    EXPECT_EQ(webview().navigations, kExpected) << static_cast<int>(c.status);
  }
}

}  // namespace
}  // namespace shellkit::win
