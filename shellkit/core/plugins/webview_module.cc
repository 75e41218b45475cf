// The "webview" module. Each window holds exactly one web view, which fills
// the window's content area and carries the window's label.
#include "shellkit/core/plugins/core_modules.h"
#include "shellkit/core/plugins/module_args.h"

namespace shellkit {

void AddWebviewCommands(BuiltinRegistry& registry) {
  registry.Add(
      "webview", "webview_size",
      [](const InvokeRequest& request, Responder responder, AppHandle& app) {
        std::expected<WebviewWindow*, std::string> window =
            module_args::TargetWindow(request, app);
        if (!window) return responder.Reject(window.error());
        WebviewWindow::Size size = (*window)->inner_size();
        responder.Resolve({{"width", size.width}, {"height", size.height}});
      });
  // Relative to the window's content area, where the web view starts.
  registry.Add(
      "webview", "webview_position",
      [](const InvokeRequest& request, Responder responder, AppHandle& app) {
        std::expected<WebviewWindow*, std::string> window =
            module_args::TargetWindow(request, app);
        if (!window) return responder.Reject(window.error());
        responder.Resolve({{"x", 0}, {"y", 0}});
      });
  registry.Add("webview", "get_all_webviews",
               [](const InvokeRequest&, Responder responder, AppHandle& app) {
                 Json webviews = Json::array();
                 for (const WebviewWindow* window : app.webview_windows()) {
                   webviews.push_back({{"label", window->label()},
                                       {"windowLabel", window->label()}});
                 }
                 responder.Resolve(std::move(webviews));
               });
  registry.Add(
      "webview", "internal_toggle_devtools",
      [](const InvokeRequest& request, Responder responder, AppHandle& app) {
        std::expected<WebviewWindow*, std::string> window =
            module_args::TargetWindow(request, app);
        if (!window) return responder.Reject(window.error());
        std::expected<void, std::string> toggled = (*window)->ToggleDevtools();
        if (!toggled) {
          return responder.Reject(
              NotSupportedText(request.command, toggled.error()));
        }
        responder.Resolve(nullptr);
      });
}

}  // namespace shellkit
