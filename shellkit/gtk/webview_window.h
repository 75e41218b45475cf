#ifndef SHELLKIT_GTK_WEBVIEW_WINDOW_H_
#define SHELLKIT_GTK_WEBVIEW_WINDOW_H_

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>
#include <string>

#include "shellkit/core/backend.h"
#include "shellkit/core/file_drop.h"
#include "shellkit/gtk/close_request.h"
#include "shellkit/gtk/file_chooser.h"
#include "shellkit/gtk/gobject_ptr.h"
#include "shellkit/gtk/ipc_channel.h"
#include "shellkit/gtk/page_failures.h"

namespace shellkit::gtk {

// One top-level GTK window holding one web view. Engine events go to the
// runtime's WindowEvents; the jobs around the view (bridge channel, page
// failures, drops, profile) live in files of their own.
class GtkWebviewWindow final : public BackendWindow {
 public:
  // `icon_name` may be empty (no icon of our own).
  GtkWebviewWindow(GtkApplication* app, WebKitWebContext* context, WindowSetup setup,
                   const std::string& icon_name, WindowEvents& events);
  ~GtkWebviewWindow() override;
  GtkWebviewWindow(const GtkWebviewWindow&) = delete;
  GtkWebviewWindow& operator=(const GtkWebviewWindow&) = delete;

  // BackendWindow
  void Present() override;
  void DeliverDocumentKey(std::string_view key) override;
  void DeliverEvent(std::string_view key, std::string_view event, const Json& payload) override;
  void CloseWithoutAsking() override;
  void Reload() override;
  void ReloadBypassingCache() override;
  void SetFullscreen(bool fullscreen) override;
  void ShowErrorPage(std::string_view html) override;
  void RequestClose() override;
  void AskPageToClose() override;
  void Close() override;
  void CloseEndingPage() override;
  bool reports_leave_questions() const override { return true; }
  std::optional<Size> inner_room() const override;
  void SetStartGeometry(const StartGeometry& geometry) override;
  Size normal_inner_size() const override;

  // WebviewWindow (the queries are in window_queries.cc)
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
  bool is_maximizable() const override { return maximizable_; }
  bool is_minimizable() const override { return minimizable_; }
  bool is_closable() const override;
  bool is_enabled() const override;
  std::optional<Monitor> current_monitor() const override;
  std::expected<void, std::string> ToggleDevtools() override;

 private:
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static void OnDestroy(GtkWidget* widget, gpointer self);
  GtkWidget* widget() const { return GTK_WIDGET(window_); }

  std::string label_;
  WindowEvents& events_;
  GtkWindow* window_ = nullptr;  // Owned by GTK until destroyed.
  WebKitWebView* view_ = nullptr;  // Owned by window_.
  GObjectPtr<WebKitNetworkSession> session_;
  GObjectPtr<WebKitUserContentManager> content_manager_;
  std::unique_ptr<IpcChannel> channel_;
  // Only while the view exists.
  std::unique_ptr<CloseRequestGuard> close_guard_;
  std::unique_ptr<FileInputChooser> file_chooser_;
  std::unique_ptr<PageFailures> failures_;
  // Address of the document now shown, as committed by the engine.
  std::string committed_uri_;
  // The runtime decides whether the page may hear of the files.
  FileDropReporter file_drop_{[this](std::string_view event, const Json& payload) {
    events_.OnFileDragEvent(event, payload);
  }};
  // GTK 4 has no per-button switches; these report the configuration.
  bool maximizable_ = true;
  bool minimizable_ = true;
  // What GTK's own title bar adds to the inner size (see DecorationSize).
  Size decoration_;
};

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_WEBVIEW_WINDOW_H_
