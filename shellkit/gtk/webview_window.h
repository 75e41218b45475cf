#ifndef SHELLKIT_GTK_WEBVIEW_WINDOW_H_
#define SHELLKIT_GTK_WEBVIEW_WINDOW_H_

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>
#include <string>
#include <vector>

#include "shellkit/core/app.h"
#include "shellkit/core/crash_reload.h"
#include "shellkit/core/file_drop.h"
#include "shellkit/gtk/close_request.h"
#include "shellkit/gtk/error_page.h"
#include "shellkit/gtk/gobject_ptr.h"
#include "shellkit/gtk/network_return.h"

namespace shellkit::gtk {

class GtkWebviewWindow;

// What a window reports to the application that owns it.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  virtual void OnPageLoad(GtkWebviewWindow& window, PageLoadEvent event) = 0;
  virtual void OnInvoke(GtkWebviewWindow& window, const InvokeRequest& request,
                        Responder responder) = 0;
  virtual void OnClosed(GtkWebviewWindow& window) = 0;
};

struct WindowSetup {
  const WindowConfig* config = nullptr;
  std::string title;
  std::string data_directory;
  std::string icon_name;
  // Scripts evaluated at document start of every top-level page, in order.
  std::vector<std::string> page_scripts;
  // Decides what the engine may give the pages; outlives the window.
  const CapabilityPolicy* capabilities = nullptr;
};

// One top-level window holding one web view.
class GtkWebviewWindow final : public WebviewWindow {
 public:
  GtkWebviewWindow(GtkApplication* app, WebKitWebContext* context,
                   WindowSetup setup, WindowHost& host);
  ~GtkWebviewWindow() override;
  GtkWebviewWindow(const GtkWebviewWindow&) = delete;
  GtkWebviewWindow& operator=(const GtkWebviewWindow&) = delete;

  void LoadLocalPage(std::string_view path);
  void Present();
  // Closes the window without asking its page (the program is ending).
  void CloseWithoutAsking();

  const std::string& label() const override { return label_; }
  std::string url() const override;
  std::expected<void, std::string> Navigate(const Url& url) override;
  void EvaluateScript(std::string_view script) override;
  std::string title() const override;
  Size inner_size() const override;
  Size outer_size() const override;
  Position inner_position() const override;
  Position outer_position() const override;
  double scale_factor() const override;
  bool is_maximized() const override;
  bool is_minimized() const override;
  bool is_fullscreen() const override;
  bool is_focused() const override;
  bool is_visible() const override;
  bool is_decorated() const override;
  bool is_resizable() const override;
  std::string theme() const override;
  void ToggleMaximize() override;
  void EmitToPage(std::string_view event, const Json& payload) override;
  bool is_maximizable() const override { return maximizable_; }
  bool is_minimizable() const override { return minimizable_; }
  bool is_closable() const override;
  bool is_enabled() const override;
  std::optional<Monitor> current_monitor() const override;
  std::expected<void, std::string> ToggleDevtools() override;

 private:
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event,
                            gpointer self);
  static gboolean OnDecidePolicy(WebKitWebView* view,
                                 WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static gboolean OnScriptMessage(WebKitUserContentManager* manager,
                                  JSCValue* value,
                                  WebKitScriptMessageReply* reply,
                                  gpointer self);
  static void OnDocumentReady(WebKitUserContentManager* manager,
                              JSCValue* value, gpointer self);
  static void OnDestroy(GtkWidget* widget, gpointer self);
  static gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent event,
                               const char* uri, GError* error, gpointer self);
  static void OnWebProcessTerminated(WebKitWebView* view,
                                     WebKitWebProcessTerminationReason reason,
                                     gpointer self);
  void HandleMessage(JSCValue* value, WebKitScriptMessageReply* reply);
  void StartDocument();
  void ShowErrorPage(const ErrorPage& page);
  void InstallDropTarget();
  void BlockPinchZoom();

  std::string label_;
  WindowHost& host_;
  GtkWindow* window_ = nullptr;  // Owned by GTK until destroyed.
  WebKitWebView* view_ = nullptr;
  GObjectPtr<WebKitUserContentManager> content_manager_;
  GObjectPtr<WebKitNetworkSession> session_;
  // Address of the document now shown, as committed by the engine.
  std::string committed_uri_;
  // Its scheme, host and port, read once per document.
  std::string committed_origin_;
  // Secret shared with the bridge of the current document only.
  std::string document_key_;
  gulong message_handler_id_ = 0;
  gulong ready_handler_id_ = 0;
  CrashReloadPolicy crash_reload_;
  std::unique_ptr<CloseRequestGuard> close_guard_;
  std::unique_ptr<NetworkReturnWatch> network_return_;
  FileDropReporter file_drop_{[this](std::string_view event, const Json& payload) {
    EmitToPage(event, payload);
  }};
  // GTK 4 has no per-button switches; these report the configuration.
  bool maximizable_ = true;
  bool minimizable_ = true;
};

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_WEBVIEW_WINDOW_H_
