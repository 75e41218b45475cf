/*
 * Ties the application's main loop to the runtime: what GTK, signals, the network and the session
 * report is passed on as AppEvents calls. Run sets up the application and its watchers and then
 * blocks until the loop ends. Activation makes the one web context before it reports the start, so
 * windows made from then on can share it. Finish belongs after Run, once the windows are gone.
 */
#include "shellkit/gtk/gtk_backend.h"

#include "shellkit/core/session_end.h"
#include "shellkit/gtk/activation_token.h"
#include "shellkit/gtk/engine_processes.h"
#include "shellkit/gtk/local_scheme.h"
#include "shellkit/gtk/network_monitor.h"
#include "shellkit/gtk/quit_signals.h"
#include "shellkit/gtk/session_end.h"
#include "shellkit/gtk/single_instance.h"
#include "shellkit/gtk/timeout_call.h"
#include "shellkit/gtk/webview_window.h"
#include "shellkit/gtk/window_icon.h"

namespace shellkit::gtk {
namespace {

constexpr std::chrono::milliseconds kEngineEndLimit{5000};

}  // namespace

GtkBackend::GtkBackend(const AppConfig& config) : config_(config) {}

std::expected<void, std::string> GtkBackend::Run(const AppSetup& setup, AppEvents& events) {
  // Unlike gtk_init, this returns false when no display can be opened instead of ending the
  // program.
  if (!gtk_init_check()) {
    return std::unexpected("cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)");
  }
  TakeActivationToken();
  events_ = &events;
  app_id_ = setup.application_id;
  app_ = GObjectPtr<GtkApplication>::Adopt(
      gtk_application_new(app_id_.c_str(), G_APPLICATION_DEFAULT_FLAGS));
  g_signal_connect(app_.get(), "activate", G_CALLBACK(OnActivate), this);
  // A member, unlike the two watches below, which end with Run: this one lasts until Finish has
  // waited for the engine.
  session_end_ = std::make_unique<SessionEndWatch>(
      G_APPLICATION(app_.get()), app_id_, SessionEndHoldReason(config_.identity.product_name),
      [&events](std::function<void(bool)> answered) { events.OnSessionEndQuery(std::move(answered)); },
      [&events] { events.OnEndRequested(); });
  // A hand-over counts as success: Run returns without entering the event loop.
  if (HandOverToRunningInstance(G_APPLICATION(app_.get()))) return {};
  QuitSignals quit_signals([&events](int) { events.OnEndRequested(); });
  NetworkMonitorWatch network([&events](bool available) { events.OnNetworkChanged(available); });
  int status = g_application_run(G_APPLICATION(app_.get()), 0, nullptr);
  if (status != 0) {
    return std::unexpected("the event loop ended with status " + std::to_string(status));
  }
  return {};
}

void GtkBackend::OnActivate(GtkApplication*, gpointer self) {
  static_cast<GtkBackend*>(self)->Activate();
}

void GtkBackend::Activate() {
  // "activate" can come more than once, for instance when the program is started again. The
  // context and the icon are set up only the first time, but OnStarted is called each time.
  if (!web_context_) {
    web_context_ = GObjectPtr<WebKitWebContext>::Adopt(webkit_web_context_new());
    if (config_.local_content != nullptr) {
      RegisterLocalScheme(web_context_.get(), *config_.local_content);
    }
    const IconConfig& icons = config_.icons;
    if (InstallWindowIcon(icons.window_icon_rgba, icons.window_icon_size, app_id_)) {
      icon_name_ = app_id_;
    }
  }
  if (events_ != nullptr) events_->OnStarted();
}

std::unique_ptr<BackendWindow> GtkBackend::CreateWindow(WindowSetup setup,
                                                        WindowEvents& events) {
  // The context is null until the first activation, so windows are to be made from OnStarted on.
  return std::make_unique<GtkWebviewWindow>(app_.get(), web_context_.get(), std::move(setup),
                                            icon_name_, events);
}

void GtkBackend::Finish() {
  // Must come before the context is dropped: a process that ends quickly could no longer be found
  // afterwards, and the list is what the wait goes by.
  std::vector<pid_t> network = EngineNetworkProcesses();
  web_context_.Reset();
  if (!WaitForProcessesToEnd(network, kEngineEndLimit)) {
    g_printerr("[shellkit] the engine's network process has not ended after %lld ms; ending anyway\n",
               static_cast<long long>(kEngineEndLimit.count()));
  }
  session_end_.reset();
}

void GtkBackend::Quit() {
  // `app_` is empty until Run has created it, so an earlier call does nothing. Otherwise this
  // makes g_application_run return.
  if (app_) g_application_quit(G_APPLICATION(app_.get()));
}

std::unique_ptr<PendingCall> GtkBackend::CallLater(std::chrono::milliseconds delay,
                                                  std::function<void()> call) {
  return std::make_unique<TimeoutCall>(delay, std::move(call));
}

std::string GtkBackend::UserDataFolder() const {
  const char* folder = g_get_user_data_dir();
  return folder != nullptr ? folder : "";
}

}  // namespace shellkit::gtk
