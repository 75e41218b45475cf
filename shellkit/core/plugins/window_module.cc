// The "window" module: read-only queries on a window, maximize toggling and
// the monitors. Sizes, positions and monitors are in logical pixels, as the
// backend reports them.
#include <functional>
#include <utility>

#include "shellkit/core/plugins/core_modules.h"
#include "shellkit/core/plugins/module_args.h"

namespace shellkit {
namespace {

// A query answered from the target window.
using WindowQuery = std::function<Json(const WebviewWindow&)>;

BuiltinCommand OnTargetWindow(WindowQuery query) {
  return [query = std::move(query)](const InvokeRequest& request,
                                    Responder responder, AppHandle& app) {
    std::expected<WebviewWindow*, std::string> window =
        module_args::TargetWindow(request, app);
    if (!window) return responder.Reject(window.error());
    responder.Resolve(query(**window));
  };
}

Json SizeJson(WebviewWindow::Size size) {
  return {{"width", size.width}, {"height", size.height}};
}

Json PositionJson(WebviewWindow::Position position) {
  return {{"x", position.x}, {"y", position.y}};
}

Json MonitorJson(const std::optional<Monitor>& monitor) {
  if (!monitor) return nullptr;
  return {{"name", monitor->name.empty() ? Json(nullptr) : Json(monitor->name)},
          {"size", {{"width", monitor->width}, {"height", monitor->height}}},
          {"position", {{"x", monitor->x}, {"y", monitor->y}}},
          {"scaleFactor", monitor->scale_factor}};
}

bool Contains(const Monitor& monitor, double x, double y) {
  return x >= monitor.x && x < monitor.x + monitor.width && y >= monitor.y &&
         y < monitor.y + monitor.height;
}

void AddFlagQueries(BuiltinRegistry& registry) {
  using Flag = bool (WebviewWindow::*)() const;
  static constexpr std::pair<std::string_view, Flag> kFlags[] = {
      {"is_maximized", &WebviewWindow::is_maximized},
      {"is_minimized", &WebviewWindow::is_minimized},
      {"is_fullscreen", &WebviewWindow::is_fullscreen},
      {"is_focused", &WebviewWindow::is_focused},
      {"is_visible", &WebviewWindow::is_visible},
      {"is_decorated", &WebviewWindow::is_decorated},
      {"is_resizable", &WebviewWindow::is_resizable},
      {"is_maximizable", &WebviewWindow::is_maximizable},
      {"is_minimizable", &WebviewWindow::is_minimizable},
      {"is_closable", &WebviewWindow::is_closable},
      {"is_enabled", &WebviewWindow::is_enabled},
      {"is_always_on_top", &WebviewWindow::is_always_on_top},
  };
  for (const auto& [command, flag] : kFlags) {
    registry.Add("window", command,
                 OnTargetWindow([flag](const WebviewWindow& window) {
                   return Json((window.*flag)());
                 }));
  }
}

void AddMonitorCommands(BuiltinRegistry& registry) {
  registry.Add("window", "available_monitors",
               [](const InvokeRequest&, Responder responder, AppHandle& app) {
                 Json monitors = Json::array();
                 for (const Monitor& monitor : app.platform().Monitors()) {
                   monitors.push_back(MonitorJson(monitor));
                 }
                 responder.Resolve(std::move(monitors));
               });
  // The platform lists the primary monitor first, where it names one.
  registry.Add("window", "primary_monitor",
               [](const InvokeRequest&, Responder responder, AppHandle& app) {
                 std::vector<Monitor> monitors = app.platform().Monitors();
                 responder.Resolve(monitors.empty()
                                       ? Json(nullptr)
                                       : MonitorJson(monitors.front()));
               });
  registry.Add("window", "current_monitor",
               OnTargetWindow([](const WebviewWindow& window) {
                 return MonitorJson(window.current_monitor());
               }));
  registry.Add(
      "window", "monitor_from_point",
      [](const InvokeRequest& request, Responder responder, AppHandle& app) {
        std::expected<double, std::string> x =
            module_args::Number(request, "x");
        if (!x) return responder.Reject(x.error());
        std::expected<double, std::string> y =
            module_args::Number(request, "y");
        if (!y) return responder.Reject(y.error());
        for (const Monitor& monitor : app.platform().Monitors()) {
          if (Contains(monitor, *x, *y)) {
            return responder.Resolve(MonitorJson(monitor));
          }
        }
        responder.Resolve(nullptr);
      });
  registry.Add(
      "window", "cursor_position",
      [](const InvokeRequest& request, Responder responder, AppHandle&) {
        responder.Reject(NotSupportedText(
            request.command,
            "the pointer's place on the screen is not known on this "
            "platform"));
      });
}

}  // namespace

void AddWindowCommands(BuiltinRegistry& registry) {
  registry.Add("window", "title", OnTargetWindow([](const WebviewWindow& w) {
                 return Json(w.title());
               }));
  registry.Add("window", "inner_size",
               OnTargetWindow([](const WebviewWindow& w) {
                 return SizeJson(w.inner_size());
               }));
  registry.Add("window", "outer_size",
               OnTargetWindow([](const WebviewWindow& w) {
                 return SizeJson(w.outer_size());
               }));
  registry.Add("window", "inner_position",
               OnTargetWindow([](const WebviewWindow& w) {
                 return PositionJson(w.inner_position());
               }));
  registry.Add("window", "outer_position",
               OnTargetWindow([](const WebviewWindow& w) {
                 return PositionJson(w.outer_position());
               }));
  registry.Add("window", "scale_factor",
               OnTargetWindow([](const WebviewWindow& w) {
                 return Json(w.scale_factor());
               }));
  registry.Add("window", "theme", OnTargetWindow([](const WebviewWindow& w) {
                 return Json(w.theme());
               }));
  AddFlagQueries(registry);
  registry.Add("window", "get_all_windows",
               [](const InvokeRequest&, Responder responder, AppHandle& app) {
                 Json labels = Json::array();
                 for (const WebviewWindow* window : app.webview_windows()) {
                   labels.push_back(window->label());
                 }
                 responder.Resolve(std::move(labels));
               });
  // A window that may not grow (not resizable or not maximizable) stays as
  // it is, like a double click on its title bar would leave it.
  registry.Add(
      "window", "internal_toggle_maximize",
      [](const InvokeRequest& request, Responder responder, AppHandle& app) {
        std::expected<WebviewWindow*, std::string> window =
            module_args::TargetWindow(request, app);
        if (!window) return responder.Reject(window.error());
        if ((*window)->is_resizable() && (*window)->is_maximizable()) {
          (*window)->ToggleMaximize();
        }
        responder.Resolve(nullptr);
      });
  AddMonitorCommands(registry);
}

}  // namespace shellkit
