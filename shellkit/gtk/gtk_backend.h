#ifndef SHELLKIT_GTK_GTK_BACKEND_H_
#define SHELLKIT_GTK_GTK_BACKEND_H_

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>
#include <string>

#include "shellkit/core/backend.h"
#include "shellkit/core/config.h"
#include "shellkit/gtk/gio_platform.h"
#include "shellkit/gtk/gobject_ptr.h"
#include "shellkit/gtk/session_end.h"

namespace shellkit::gtk {

// The GTK 4 + WebKitGTK 6.0 backend: one GtkApplication, one web context
// serving the local origin, and a GtkWebviewWindow per window.
class GtkBackend final : public Backend {
 public:
  explicit GtkBackend(const AppConfig& config);

  std::expected<void, std::string> Run(const AppSetup& setup, AppEvents& events) override;
  std::unique_ptr<BackendWindow> CreateWindow(WindowSetup setup, WindowEvents& events) override;
  void Quit() override;
  std::unique_ptr<PendingCall> CallLater(std::chrono::milliseconds delay,
                                         std::function<void()> call) override;
  Platform& platform() override { return platform_; }
  // After Run, once the runtime's windows are gone: lets go of the engine
  // and waits (a few seconds at most) for its network process to write out
  // the pages' storage and cookies and end, so that a session ending or a
  // signal to the whole process group right after the program ends does not
  // lose them.
  void Finish();
  std::string UserDataFolder() const override;

 private:
  static void OnActivate(GtkApplication* app, gpointer self);
  void Activate();

  AppConfig config_;
  GioPlatform platform_;
  std::string app_id_;
  std::string icon_name_;
  AppEvents* events_ = nullptr;  // While Run runs.
  GObjectPtr<GtkApplication> app_;
  GObjectPtr<WebKitWebContext> web_context_;
  std::unique_ptr<SessionEndWatch> session_end_;
};

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_GTK_BACKEND_H_
