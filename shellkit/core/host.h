#ifndef SHELLKIT_CORE_HOST_H_
#define SHELLKIT_CORE_HOST_H_

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shellkit/core/config.h"
#include "shellkit/core/invoke.h"
#include "shellkit/core/page_listeners.h"
#include "shellkit/core/permissions.h"
#include "shellkit/url/url.h"

namespace shellkit {

// One display monitor, in the backend's logical pixels.
struct Monitor {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  double scale_factor = 1.0;
};

// What a backend offers of one window and the web view inside it.
class WebviewWindow {
 public:
  virtual ~WebviewWindow() = default;

  virtual const std::string& label() const = 0;
  // The address of the document the web view shows now.
  virtual std::string url() const = 0;
  virtual std::expected<void, std::string> Navigate(const Url& url) = 0;
  // Fire and forget: the outcome of the script is not reported.
  virtual void EvaluateScript(std::string_view script) = 0;

  struct Size {
    int width = 0;
    int height = 0;
  };
  struct Position {
    int x = 0;
    int y = 0;
  };
  virtual std::string title() const = 0;
  virtual Size inner_size() const = 0;
  virtual Size outer_size() const = 0;
  virtual Position inner_position() const = 0;
  virtual Position outer_position() const = 0;
  virtual double scale_factor() const = 0;
  virtual bool is_maximized() const = 0;
  virtual bool is_minimized() const = 0;
  virtual bool is_fullscreen() const = 0;
  virtual bool is_focused() const = 0;
  virtual bool is_visible() const = 0;
  virtual bool is_decorated() const = 0;
  virtual bool is_resizable() const = 0;
  virtual std::string theme() const = 0;
  virtual void ToggleMaximize() = 0;

  // Facts a backend may not know; the defaults are those of a new window.
  virtual bool is_maximizable() const { return true; }
  virtual bool is_minimizable() const { return true; }
  virtual bool is_closable() const { return true; }
  virtual bool is_enabled() const { return true; }
  virtual bool is_always_on_top() const { return false; }
  // The monitor showing most of the window; none when unknown.
  virtual std::optional<Monitor> current_monitor() const {
    return std::nullopt;
  }
  // Opens the web view's developer tools, or closes them when open.
  virtual std::expected<void, std::string> ToggleDevtools() {
    return std::unexpected("the developer tools are not supported");
  }
};

// Services of the platform that built-in commands use.
class Platform {
 public:
  virtual ~Platform() = default;
  using Done = std::function<void(std::expected<void, std::string>)>;
  // Opens `uri` with the system's default handler, without a shell.
  virtual void OpenUri(const std::string& uri, Done done) = 0;
  // Shows the items (absolute paths of existing files or folders) selected
  // in the file manager; where none takes that request, opens `folder`, the
  // folder holding the first of them, with the system's folder handler and
  // nothing else.
  virtual void RevealItems(const std::vector<std::string>& items,
                           const std::string& folder, Done done) = 0;
  // Well-known folders ("home", "download", "document", ...); empty if unknown.
  virtual std::string UserDirectory(std::string_view name) const = 0;
  // The connected monitors, the primary one (when the system names one)
  // first.
  virtual std::vector<Monitor> Monitors() const { return {}; }
};

// The running application, as hooks and built-in commands see it.
class AppHandle {
 public:
  virtual ~AppHandle() = default;
  virtual WebviewWindow* FindWebviewWindow(std::string_view label) = 0;
  virtual std::vector<WebviewWindow*> webview_windows() = 0;
  virtual Platform& platform() = 0;
  virtual const AppConfig& config() const = 0;
  virtual const PermissionChecker& permissions() const = 0;
  // Which events the documents of the windows listen to.
  virtual PageListeners& page_listeners() = 0;
  // Delivers a named event to the listeners of the document window `label`
  // shows now; nothing when there is no such window or document.
  virtual void EmitToPage(std::string_view label, std::string_view event, const Json& payload) = 0;
};

}  // namespace shellkit

#endif  // SHELLKIT_CORE_HOST_H_
