#ifndef SHELLKIT_CORE_APP_RUNTIME_H_
#define SHELLKIT_CORE_APP_RUNTIME_H_

#include <expected>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shellkit/core/app.h"
#include "shellkit/core/backend.h"
#include "shellkit/core/bridge_endpoint.h"
#include "shellkit/core/builtins.h"
#include "shellkit/core/host.h"
#include "shellkit/core/router.h"

namespace shellkit {

// The running application, whatever the engine: owns the built-in commands,
// the router, the windows with their bridge endpoints, the page scripts, the
// profile folders and the start-up hook, and drives a Backend that only
// carries out engine calls.
class AppRuntime final : public AppHandle, private AppEvents {
 public:
  // `log` receives one line per problem the user should be able to find.
  AppRuntime(AppParts parts, AppContext context, Backend& backend, std::ostream& log);
  ~AppRuntime() override;
  AppRuntime(const AppRuntime&) = delete;
  AppRuntime& operator=(const AppRuntime&) = delete;

  // Runs until the event loop ends; an error when the start-up hook failed
  // or the loop could not run.
  std::expected<void, std::string> Run();

  // AppHandle
  WebviewWindow* FindWebviewWindow(std::string_view label) override;
  std::vector<WebviewWindow*> webview_windows() override;
  Platform& platform() override { return backend_.platform(); }
  const AppConfig& config() const override { return context_.config; }
  const PermissionChecker& permissions() const override { return context_.permissions; }
  PageListeners& page_listeners() override { return listeners_; }
  void EmitToPage(std::string_view label, std::string_view event, const Json& payload) override;

  // The bridge endpoint of the window `label`; null when there is none.
  const BridgeEndpoint* FindEndpoint(std::string_view label) const;

 private:
  class Window;

  // AppEvents
  void OnStarted() override;
  // Closes every window without asking its page; the loop ends with the
  // last one.
  void OnEndRequested() override;
  void OnNetworkChanged(bool available) override;
  // Asks every window to close as its close button does (the session is
  // ending): pages with unsaved work ask the user, the rest close.
  void OnSessionEnding() override;
  // A logout is asked for: asks every page whether it may be left, keeping
  // the windows (they close when the session ends); pages with unsaved
  // work ask the user.
  void OnSessionEndQuery(std::function<void(bool may_end)> answered) override;
  std::vector<std::string> PageScripts() const;

  AppParts parts_;
  AppContext context_;
  Backend& backend_;
  std::ostream& log_;
  BuiltinRegistry builtins_;
  CommandRouter router_;
  PageListeners listeners_;
  bool started_ = false;
  std::string failure_;
  std::map<std::string, std::unique_ptr<Window>, std::less<>> windows_;
};

}  // namespace shellkit

#endif  // SHELLKIT_CORE_APP_RUNTIME_H_
