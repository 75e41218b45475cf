#include "shellkit/gtk/webview_window.h"

#include <sys/random.h>

#include <filesystem>
#include <memory>

#include "shellkit/core/ipc.h"
#include "shellkit/core/js_sources.h"
#include "shellkit/gtk/download_notice.h"
#include "shellkit/gtk/downloads.h"
#include "shellkit/gtk/key_bindings.h"
#include "shellkit/gtk/local_scheme.h"
#include "shellkit/gtk/monitors.h"
#include "shellkit/gtk/permission_requests.h"
#include "shellkit/url/url.h"

namespace shellkit::gtk {
namespace {

// The script world of the framework's own message channel.
constexpr char kShellWorld[] = "shellkit";
constexpr char kMessageHandler[] = "shellkit";
// Told by the same world once the document's DOM is ready.
constexpr char kReadyHandler[] = "shellkitReady";

std::string RandomKey() {
  unsigned char bytes[24];
  std::size_t filled = 0;
  while (filled < sizeof bytes) {
    ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (got > 0) filled += static_cast<std::size_t>(got);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  for (unsigned char b : bytes) {
    key += kHex[b >> 4];
    key += kHex[b & 15];
  }
  return key;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return diff == 0;
}

// Scheme, host and port of an address; empty when it does not parse.
std::string OriginKey(std::string_view href) {
  std::optional<Url> url = Url::Parse(href);
  if (!url) return {};
  return url->scheme() + "://" + url->host();
}

bool IsLocalOrigin(std::string_view origin) {
  return origin == std::string(kLocalScheme) + "://" + kLocalHost;
}

std::string StringProperty(JSCValue* object, const char* name) {
  GObjectPtr<JSCValue> value =
      GObjectPtr<JSCValue>::Adopt(jsc_value_object_get_property(object, name));
  if (!value || !jsc_value_is_string(value.get())) return {};
  char* text = jsc_value_to_string(value.get());
  std::string result(text != nullptr ? text : "");
  g_free(text);
  return result;
}

// The id of a call: a whole number from 1 to kMaxIpcId, else 0.
std::uint64_t CallId(JSCValue* message) {
  GObjectPtr<JSCValue> value =
      GObjectPtr<JSCValue>::Adopt(jsc_value_object_get_property(message, "id"));
  if (!value || !jsc_value_is_number(value.get())) return 0;
  double number = jsc_value_to_double(value.get());
  if (!(number >= 1 && number <= static_cast<double>(kMaxIpcId)) ||
      number != static_cast<double>(static_cast<std::uint64_t>(number))) {
    return 0;
  }
  return static_cast<std::uint64_t>(number);
}

// Keeps the engine's reply object alive until the command answers. The
// answer is made in the script context the message came in (the engine's
// own); a context made per answer brings its own virtual machine, and
// making and dropping those on the main thread while the engine uses its
// own has crashed the program (a freed atom string met in the engine's
// string table).
struct PendingReply {
  PendingReply(WebKitScriptMessageReply* r, JSCValue* message)
      : reply(webkit_script_message_reply_ref(r)),
        context(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  void Send(const std::string& text) {
    GObjectPtr<JSCValue> value =
        GObjectPtr<JSCValue>::Adopt(jsc_value_new_string(context, text.c_str()));
    webkit_script_message_reply_return_value(reply, value.get());
  }

  WebKitScriptMessageReply* reply;
  JSCContext* context;
};

GtkWidget* AsWidget(GtkWindow* window) { return GTK_WIDGET(window); }

// The files a drop target has read so far (none until the data arrives).
DragState DropState(GtkDropTarget* target, double x, double y) {
  DragState state{.paths = {}, .x = x, .y = y};
  const GValue* value = gtk_drop_target_get_value(target);
  if (value != nullptr && G_VALUE_HOLDS(value, GDK_TYPE_FILE_LIST)) {
    auto* files = static_cast<GdkFileList*>(g_value_get_boxed(value));
    GSList* list = files != nullptr ? gdk_file_list_get_files(files) : nullptr;
    for (GSList* item = list; item != nullptr; item = item->next) {
      char* path = g_file_get_path(G_FILE(item->data));
      if (path != nullptr) state.paths.emplace_back(path);
      g_free(path);
    }
    g_slist_free(list);
  }
  return state;
}

}  // namespace

GtkWebviewWindow::GtkWebviewWindow(GtkApplication* app, WebKitWebContext* context,
                                   WindowSetup setup, WindowHost& host)
    : label_(setup.config->label),
      host_(host),
      maximizable_(setup.config->maximizable),
      minimizable_(setup.config->minimizable) {
  const std::string& data_dir = setup.data_directory;
  std::string cache_dir = (std::filesystem::path(data_dir) / "cache").string();
  session_ = GObjectPtr<WebKitNetworkSession>::Adopt(
      webkit_network_session_new(data_dir.c_str(), cache_dir.c_str()));
  SaveDownloadsInUserFolder(session_.get());
  std::string cookies = (std::filesystem::path(data_dir) / "cookies.sqlite").string();
  webkit_cookie_manager_set_persistent_storage(
      webkit_network_session_get_cookie_manager(session_.get()), cookies.c_str(),
      WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);

  content_manager_ = GObjectPtr<WebKitUserContentManager>::Adopt(
      webkit_user_content_manager_new());
  for (const std::string& source : setup.page_scripts) {
    WebKitUserScript* script = webkit_user_script_new(
        source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_manager_.get(), script);
    webkit_user_script_unref(script);
  }
  std::string channel(js::kIsolatedScript);
  WebKitUserScript* channel_script = webkit_user_script_new_for_world(
      channel.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kShellWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(content_manager_.get(), channel_script);
  webkit_user_script_unref(channel_script);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content_manager_.get(), kMessageHandler, kShellWorld);
  message_handler_id_ = g_signal_connect(
      content_manager_.get(), "script-message-with-reply-received::shellkit",
      G_CALLBACK(OnScriptMessage), this);
  webkit_user_content_manager_register_script_message_handler(
      content_manager_.get(), kReadyHandler, kShellWorld);
  ready_handler_id_ = g_signal_connect(
      content_manager_.get(), "script-message-received::shellkitReady",
      G_CALLBACK(OnDocumentReady), this);

  view_ = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "network-session",
      session_.get(), "user-content-manager", content_manager_.get(), nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_javascript(settings, TRUE);
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(OnLoadFailed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated),
                   this);
  if (setup.capabilities != nullptr) DecidePermissionRequests(view_, *setup.capabilities);

  const WindowConfig& config = *setup.config;
  window_ = GTK_WINDOW(gtk_application_window_new(app));
  gtk_window_set_title(window_, setup.title.c_str());
  gtk_window_set_default_size(window_, config.width, config.height);
  gtk_window_set_resizable(window_, config.resizable);
  gtk_window_set_decorated(window_, config.decorations);
  gtk_window_set_deletable(window_, config.closable);
  if (!setup.icon_name.empty()) {
    gtk_window_set_icon_name(window_, setup.icon_name.c_str());
  }
  if (config.maximized) gtk_window_maximize(window_);
  if (config.fullscreen) gtk_window_fullscreen(window_);
  gtk_window_set_child(window_, WrapWithDownloadNotices(view_, session_.get()));
  g_signal_connect(window_, "destroy", G_CALLBACK(OnDestroy), this);
  close_guard_ = std::make_unique<CloseRequestGuard>(window_, view_);
  network_return_ = std::make_unique<NetworkReturnWatch>(view_);
  InstallShellKeys(window_, view_);
  if (config.drag_drop) InstallDropTarget();
  if (!config.zoom_hotkeys) BlockPinchZoom();
}

GtkWebviewWindow::~GtkWebviewWindow() {
  close_guard_.reset();
  network_return_.reset();
  if (content_manager_) {
    if (message_handler_id_ != 0) {
      g_signal_handler_disconnect(content_manager_.get(), message_handler_id_);
    }
    if (ready_handler_id_ != 0) {
      g_signal_handler_disconnect(content_manager_.get(), ready_handler_id_);
    }
    webkit_user_content_manager_unregister_script_message_handler(
        content_manager_.get(), kMessageHandler, kShellWorld);
    webkit_user_content_manager_unregister_script_message_handler(
        content_manager_.get(), kReadyHandler, kShellWorld);
  }
  if (window_ != nullptr) {
    g_signal_handlers_disconnect_by_data(window_, this);
    if (view_ != nullptr) g_signal_handlers_disconnect_by_data(view_, this);
    gtk_window_destroy(window_);
  }
}

void GtkWebviewWindow::LoadLocalPage(std::string_view path) {
  std::string uri = std::string(kLocalScheme) + "://" + kLocalHost + "/" +
                    std::string(path.starts_with('/') ? path.substr(1) : path);
  webkit_web_view_load_uri(view_, uri.c_str());
}

void GtkWebviewWindow::Present() {
  if (window_ != nullptr) gtk_window_present(window_);
}

void GtkWebviewWindow::CloseWithoutAsking() {
  if (window_ != nullptr) close_guard_->CloseWithoutAsking();
}

std::string GtkWebviewWindow::url() const {
  if (view_ == nullptr) return committed_uri_;
  const char* uri = webkit_web_view_get_uri(view_);
  return uri != nullptr ? uri : "";
}

std::expected<void, std::string> GtkWebviewWindow::Navigate(const Url& url) {
  if (view_ == nullptr) return std::unexpected("the window is closed");
  webkit_web_view_load_uri(view_, url.href().c_str());
  return {};
}

void GtkWebviewWindow::EvaluateScript(std::string_view script) {
  if (view_ == nullptr) return;
  webkit_web_view_evaluate_javascript(view_, script.data(),
                                      static_cast<gssize>(script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

void GtkWebviewWindow::StartDocument() {
  const char* uri = webkit_web_view_get_uri(view_);
  committed_uri_ = uri != nullptr ? uri : "";
  committed_origin_ = OriginKey(committed_uri_);
  document_key_ = RandomKey();
  std::string script = "globalThis.__shellkitKey = \"" + document_key_ +
                       "\"; if (globalThis.__shellkitForward) globalThis.__shellkitForward();";
  webkit_web_view_evaluate_javascript(view_, script.c_str(),
                                      static_cast<gssize>(script.size()), kShellWorld,
                                      nullptr, nullptr, nullptr, nullptr);
}

void GtkWebviewWindow::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event,
                                     gpointer self) {
  auto* window = static_cast<GtkWebviewWindow*>(self);
  // The started notification waits for the document's DOM (OnDocumentReady):
  // page scripts evaluated before the body exists can leave the view
  // unpainted.
  if (event == WEBKIT_LOAD_COMMITTED) {
    window->StartDocument();
  } else if (event == WEBKIT_LOAD_FINISHED) {
    window->host_.OnPageLoad(*window, PageLoadEvent::kFinished);
  }
}

gboolean GtkWebviewWindow::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                          WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = webkit_uri_request_get_uri(request);
  // Files dropped on the page must never replace it.
  if (uri != nullptr && g_str_has_prefix(uri, "file:")) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

gboolean GtkWebviewWindow::OnScriptMessage(WebKitUserContentManager*, JSCValue* value,
                                           WebKitScriptMessageReply* reply,
                                           gpointer self) {
  static_cast<GtkWebviewWindow*>(self)->HandleMessage(value, reply);
  return TRUE;
}

void GtkWebviewWindow::OnDocumentReady(WebKitUserContentManager*, JSCValue* value,
                                       gpointer self) {
  auto* window = static_cast<GtkWebviewWindow*>(self);
  if (window->view_ == nullptr || !jsc_value_is_object(value)) return;
  // A message from a document that has since been replaced is dropped.
  std::string origin = OriginKey(StringProperty(value, "href"));
  if (origin.empty() || origin != window->committed_origin_) return;
  window->host_.OnPageLoad(*window, PageLoadEvent::kStarted);
}

void GtkWebviewWindow::HandleMessage(JSCValue* value, WebKitScriptMessageReply* reply) {
  auto pending = std::make_shared<PendingReply>(reply, value);
  if (!jsc_value_is_object(value)) {
    pending->Send(EncodeIpcReply(0, std::unexpected("malformed command call")));
    return;
  }
  std::uint64_t id = CallId(value);
  if (id == 0) {
    pending->Send(EncodeIpcReply(0, std::unexpected("malformed command call")));
    return;
  }
  std::string body = StringProperty(value, "body");
  auto refuse = [&](std::string message) {
    pending->Send(EncodeIpcReply(id, std::unexpected(std::move(message))));
  };
  if (view_ == nullptr) return refuse("the window is closed");
  std::string key = StringProperty(value, "key");
  if (document_key_.empty() || !SameText(key, document_key_)) {
    return refuse("the command call did not come from this page's bridge");
  }
  std::string href = StringProperty(value, "href");
  std::string origin = OriginKey(href);
  if (origin.empty() || origin != committed_origin_) {
    return refuse("the page changed while the command call was on its way");
  }
  std::expected<IpcCall, std::string> call = ParseIpcCall(body);
  if (!call) return refuse(call.error());

  InvokeRequest request{
      .command = std::move(call->command),
      .args = std::move(call->args),
      .caller = CallerPage{.window_label = label_,
                           .kind = IsLocalOrigin(origin) ? PageKind::kLocal : PageKind::kRemote,
                           .url = href}};
  Responder responder([pending, id](Responder::Reply answer) {
    pending->Send(EncodeIpcReply(id, answer));
  });
  host_.OnInvoke(*this, request, std::move(responder));
}

void GtkWebviewWindow::OnDestroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<GtkWebviewWindow*>(self);
  window->window_ = nullptr;
  window->view_ = nullptr;
  window->host_.OnClosed(*window);
}

void GtkWebviewWindow::OnWebProcessTerminated(WebKitWebView* view,
                                              WebKitWebProcessTerminationReason reason,
                                              gpointer self) {
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  auto* window = static_cast<GtkWebviewWindow*>(self);
  const char* uri = webkit_web_view_get_uri(view);
  std::string address = uri != nullptr ? uri : window->committed_uri_;
  bool reload = window->crash_reload_.ShouldReload(CrashReloadPolicy::Clock::now());
  g_printerr("[shellkit] the web process of window '%s' %s; %s\n", window->label_.c_str(),
             reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "went over its memory limit",
             reload ? "loading the page again" : "showing the error page");
  if (reload) {
    webkit_web_view_reload(view);
  } else {
    window->ShowErrorPage({.heading = "页面意外退出",
                           .reason = "The page stopped unexpectedly several times in a row.",
                           .address = address});
  }
}

gboolean GtkWebviewWindow::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, const char* uri,
                                        GError* error, gpointer self) {
  // A load replaced by another one, or stopped by a navigation decision or a
  // download, is no failure the user needs to see.
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      error->domain == WEBKIT_POLICY_ERROR || error->domain == WEBKIT_DOWNLOAD_ERROR) {
    return FALSE;
  }
  auto* window = static_cast<GtkWebviewWindow*>(self);
  std::string address = uri != nullptr ? uri : "";
  window->ShowErrorPage({.heading = "无法打开页面", .reason = error->message, .address = address});
  window->network_return_->OnErrorPageShown(address, error);
  return TRUE;
}

void GtkWebviewWindow::ShowErrorPage(const ErrorPage& page) {
  // A neutral address: the error page gets no rights of the page it stands for.
  std::string html = ErrorPageHtml(page);
  webkit_web_view_load_alternate_html(view_, html.c_str(), "about:blank", nullptr);
}

void GtkWebviewWindow::InstallDropTarget() {
  GtkDropTarget* target = gtk_drop_target_new(GDK_TYPE_FILE_LIST, GDK_ACTION_COPY);
  // The file list is read while the files hover, so that the page hears the
  // paths before the drop.
  gtk_drop_target_set_preload(target, TRUE);
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(target),
                                             GTK_PHASE_CAPTURE);
  // Enter is heard with the first position (see FileDropReporter).
  g_signal_connect(target, "enter",
                   G_CALLBACK(+[](GtkDropTarget*, double, double, gpointer) {
                     return GDK_ACTION_COPY;
                   }),
                   nullptr);
  g_signal_connect(target, "motion",
                   G_CALLBACK(+[](GtkDropTarget* t, double x, double y, gpointer self) {
                     static_cast<GtkWebviewWindow*>(self)->file_drop_.Motion(
                         DropState(t, x, y));
                     return GDK_ACTION_COPY;
                   }),
                   this);
  g_signal_connect(target, "leave", G_CALLBACK(+[](GtkDropTarget*, gpointer self) {
                     static_cast<GtkWebviewWindow*>(self)->file_drop_.Leave();
                   }),
                   this);
  g_signal_connect(target, "drop",
                   G_CALLBACK(+[](GtkDropTarget* t, const GValue*, double x, double y,
                                  gpointer self) -> gboolean {
                     static_cast<GtkWebviewWindow*>(self)->file_drop_.Drop(DropState(t, x, y));
                     return TRUE;
                   }),
                   this);
  gtk_widget_add_controller(AsWidget(window_), GTK_EVENT_CONTROLLER(target));
}

void GtkWebviewWindow::BlockPinchZoom() {
  GtkGesture* zoom = gtk_gesture_zoom_new();
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(zoom),
                                             GTK_PHASE_CAPTURE);
  g_signal_connect(zoom, "begin",
                   G_CALLBACK(+[](GtkGesture* gesture, GdkEventSequence*, gpointer) {
                     gtk_gesture_set_state(gesture, GTK_EVENT_SEQUENCE_CLAIMED);
                   }),
                   nullptr);
  gtk_widget_add_controller(AsWidget(window_), GTK_EVENT_CONTROLLER(zoom));
}

std::string GtkWebviewWindow::title() const {
  const char* title = window_ != nullptr ? gtk_window_get_title(window_) : nullptr;
  return title != nullptr ? title : "";
}

WebviewWindow::Size GtkWebviewWindow::inner_size() const {
  if (view_ == nullptr) return {};
  return {gtk_widget_get_width(GTK_WIDGET(view_)), gtk_widget_get_height(GTK_WIDGET(view_))};
}

WebviewWindow::Size GtkWebviewWindow::outer_size() const {
  if (window_ == nullptr) return {};
  return {gtk_widget_get_width(AsWidget(window_)), gtk_widget_get_height(AsWidget(window_))};
}

// GTK 4 does not tell where a window sits on the screen.
WebviewWindow::Position GtkWebviewWindow::inner_position() const { return {}; }
WebviewWindow::Position GtkWebviewWindow::outer_position() const { return {}; }

double GtkWebviewWindow::scale_factor() const {
  return window_ != nullptr ? gtk_widget_get_scale_factor(AsWidget(window_)) : 1.0;
}

bool GtkWebviewWindow::is_maximized() const {
  return window_ != nullptr && gtk_window_is_maximized(window_);
}

bool GtkWebviewWindow::is_minimized() const {
  if (window_ == nullptr) return false;
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window_));
  return surface != nullptr && GDK_IS_TOPLEVEL(surface) &&
         (gdk_toplevel_get_state(GDK_TOPLEVEL(surface)) & GDK_TOPLEVEL_STATE_MINIMIZED);
}

bool GtkWebviewWindow::is_fullscreen() const {
  return window_ != nullptr && gtk_window_is_fullscreen(window_);
}

bool GtkWebviewWindow::is_focused() const {
  return window_ != nullptr && gtk_window_is_active(window_);
}

bool GtkWebviewWindow::is_visible() const {
  return window_ != nullptr && gtk_widget_get_visible(AsWidget(window_));
}

bool GtkWebviewWindow::is_decorated() const {
  return window_ != nullptr && gtk_window_get_decorated(window_);
}

bool GtkWebviewWindow::is_resizable() const {
  return window_ != nullptr && gtk_window_get_resizable(window_);
}

std::string GtkWebviewWindow::theme() const {
  gboolean dark = FALSE;
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark,
               nullptr);
  return dark ? "dark" : "light";
}

void GtkWebviewWindow::ToggleMaximize() {
  if (window_ == nullptr) return;
  if (gtk_window_is_maximized(window_)) {
    gtk_window_unmaximize(window_);
  } else {
    gtk_window_maximize(window_);
  }
}

void GtkWebviewWindow::EmitToPage(std::string_view event, const Json& payload) {
  std::string script =
      "window.__SHELL_INTERNALS__ && window.__SHELL_INTERNALS__.deliverEvent(" +
      Json(std::string(event)).dump() + ", " +
      Json(payload.dump(-1, ' ', false, Json::error_handler_t::replace)).dump() + ");";
  EvaluateScript(script);
}

}  // namespace shellkit::gtk

namespace shellkit::gtk {

bool GtkWebviewWindow::is_closable() const {
  return window_ != nullptr && gtk_window_get_deletable(window_);
}

bool GtkWebviewWindow::is_enabled() const {
  return window_ != nullptr && gtk_widget_get_sensitive(AsWidget(window_));
}

std::optional<Monitor> GtkWebviewWindow::current_monitor() const {
  if (window_ == nullptr) return std::nullopt;
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window_));
  if (surface == nullptr) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_monitor_at_surface(
      gtk_widget_get_display(AsWidget(window_)), surface);
  if (monitor == nullptr) return std::nullopt;
  return ToMonitor(monitor);
}

// Release builds keep the inspector closed to the remote pages that may call
// this command.
std::expected<void, std::string> GtkWebviewWindow::ToggleDevtools() {
#ifdef NDEBUG
  return std::unexpected("the developer tools are only available in debug builds");
#else
  if (view_ == nullptr) return std::unexpected("the window is closed");
  webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(view_),
                                              TRUE);
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(view_);
  // The inspector has a web view of its own only while it is open.
  if (webkit_web_inspector_get_web_view(inspector) != nullptr) {
    webkit_web_inspector_close(inspector);
  } else {
    webkit_web_inspector_show(inspector);
  }
  return {};
#endif
}

}  // namespace shellkit::gtk
