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

namespace shellkit::gtk {

// The GTK 4 + WebKitGTK 6.0 backend: one GtkApplication, one web context
// serving the local origin, and a GtkWebviewWindow per window.
class GtkBackend final : public Backend {
 public:
  explicit GtkBackend(const AppConfig& config);

  std::expected<void, std::string> Run(const AppSetup& setup, AppEvents& events) override;
  std::unique_ptr<BackendWindow> CreateWindow(WindowSetup setup, WindowEvents& events) override;
  void Quit() override;
  Platform& platform() override { return platform_; }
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
};

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_GTK_BACKEND_H_
