// The GTK 4 + WebKitGTK backend of shellkit::Run.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <map>
#include <memory>

#include "shellkit/core/app.h"
#include "shellkit/core/app_id.h"
#include "shellkit/core/data_directory.h"
#include "shellkit/core/js_sources.h"
#include "shellkit/core/router.h"
#include "shellkit/gtk/gio_platform.h"
#include "shellkit/gtk/gobject_ptr.h"
#include "shellkit/gtk/local_scheme.h"
#include "shellkit/gtk/quit_signals.h"
#include "shellkit/gtk/single_instance.h"
#include "shellkit/gtk/webview_window.h"
#include "shellkit/gtk/window_icon.h"

namespace shellkit {
namespace gtk {
namespace {

class GtkApp final : public AppHandle, public WindowHost {
 public:
  GtkApp(AppParts parts, AppContext context)
      : parts_(std::move(parts)),
        context_(std::move(context)),
        router_(context_.permissions, builtins_, parts_.command_handler) {
    for (const Plugin& plugin : parts_.plugins) {
      if (plugin.register_commands) plugin.register_commands(builtins_);
    }
  }

  std::expected<void, std::string> Run() {
    if (!gtk_init_check()) {
      return std::unexpected("cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)");
    }
    app_id_ = ApplicationIdFromIdentifier(context_.config.identity.identifier);
    app_ = GObjectPtr<GtkApplication>::Adopt(
        gtk_application_new(app_id_.c_str(), G_APPLICATION_DEFAULT_FLAGS));
    g_signal_connect(app_.get(), "activate", G_CALLBACK(OnActivate), this);
    if (HandOverToRunningInstance(G_APPLICATION(app_.get()))) return {};
    QuitSignals quit_signals([this](int) { CloseAllWindows(); });
    int status = g_application_run(G_APPLICATION(app_.get()), 0, nullptr);
    windows_.clear();
    if (!failure_.empty()) return std::unexpected(failure_);
    if (status != 0) {
      return std::unexpected("the event loop ended with status " + std::to_string(status));
    }
    return {};
  }

  // AppHandle
  WebviewWindow* FindWebviewWindow(std::string_view label) override {
    auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : it->second.get();
  }
  std::vector<WebviewWindow*> webview_windows() override {
    std::vector<WebviewWindow*> all;
    for (auto& [label, window] : windows_) all.push_back(window.get());
    return all;
  }
  Platform& platform() override { return platform_; }
  const AppConfig& config() const override { return context_.config; }
  const PermissionChecker& permissions() const override { return context_.permissions; }

  // WindowHost
  void OnPageLoad(GtkWebviewWindow& window, PageLoadEvent event) override {
    if (parts_.on_page_load) parts_.on_page_load(window, event);
  }
  void OnInvoke(GtkWebviewWindow&, const InvokeRequest& request,
                Responder responder) override {
    router_.Dispatch(request, std::move(responder), *this);
  }
  void OnClosed(GtkWebviewWindow&) override {}

 private:
  static void OnActivate(GtkApplication*, gpointer self) {
    static_cast<GtkApp*>(self)->Activate();
  }

  // The windows close as if the user closed them, without asking the pages;
  // the application ends with its last window.
  void CloseAllWindows() {
    if (windows_.empty()) g_application_quit(G_APPLICATION(app_.get()));
    for (auto& [label, window] : windows_) window->CloseWithoutAsking();
  }

  void Activate() {
    if (!windows_.empty()) {
      // Another start of the program asked for the window.
      for (auto& [label, window] : windows_) {
        if (window->is_visible()) window->Present();
      }
      return;
    }
    web_context_ = GObjectPtr<WebKitWebContext>::Adopt(webkit_web_context_new());
    if (context_.config.local_content != nullptr) {
      RegisterLocalScheme(web_context_.get(), *context_.config.local_content);
    }
    const IconConfig& icons = context_.config.icons;
    bool has_icon = InstallWindowIcon(icons.window_icon_rgba, icons.window_icon_size, app_id_);

    std::vector<std::string> page_scripts{std::string(js::kBridgeScript)};
    for (const Plugin& plugin : parts_.plugins) {
      page_scripts.insert(page_scripts.end(), plugin.page_scripts.begin(),
                          plugin.page_scripts.end());
    }
    const char* data_home = g_get_user_data_dir();
    for (const WindowConfig& config : context_.config.windows) {
      WindowSetup setup{
          .config = &config,
          .title = std::string(config.title),
          .data_directory = ResolveDataDirectory(
                                std::string(config.data_directory), config.label,
                                data_home != nullptr && *data_home != '\0'
                                    ? std::optional<std::filesystem::path>(data_home)
                                    : std::nullopt)
                                .string(),
          .icon_name = has_icon ? app_id_ : std::string(),
          .page_scripts = page_scripts,
          .capabilities = &context_.capabilities};
      auto window = std::make_unique<GtkWebviewWindow>(app_.get(), web_context_.get(),
                                                       std::move(setup), *this);
      window->LoadLocalPage(config.url);
      if (config.visible) window->Present();
      windows_.emplace(std::string(config.label), std::move(window));
    }
    if (parts_.setup) {
      std::expected<void, std::string> ready = parts_.setup(*this);
      if (!ready) {
        failure_ = "the start-up hook failed: " + ready.error();
        g_application_quit(G_APPLICATION(app_.get()));
      }
    }
  }

  AppParts parts_;
  AppContext context_;
  BuiltinRegistry builtins_;
  CommandRouter router_;
  GioPlatform platform_;
  std::string app_id_;
  std::string failure_;
  GObjectPtr<GtkApplication> app_;
  GObjectPtr<WebKitWebContext> web_context_;
  std::map<std::string, std::unique_ptr<GtkWebviewWindow>, std::less<>> windows_;
};

}  // namespace
}  // namespace gtk

std::expected<void, std::string> Run(AppParts parts, AppContext context) {
  gtk::GtkApp app(std::move(parts), std::move(context));
  return app.Run();
}

}  // namespace shellkit
