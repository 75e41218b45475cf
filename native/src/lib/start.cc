/*
 * Runs the program from environment to exit status. The startup values are read first and feed the
 * hooks given to the builder; the application context is then built on a separate thread, and the
 * shell runs on the calling thread. A failure in either stage is printed to stderr and ends with
 * kExitFailure.
 */
#include "native/src/lib/start.h"

#include <pthread.h>

#include <expected>
#include <functional>
#include <iostream>

#include "native/app_config.h"
#include "native/page_scripts.h"
#include "native/src/lib/command_handler.h"
#include "native/src/lib/env_router.h"
#include "native/src/lib/page_load_injector.h"
#include "native/src/lib/startup_values.h"
#include "shellkit/core/app.h"
#include "shellkit/core/plugins/core_modules.h"
#include "shellkit/core/plugins/opener.h"

namespace orvane {
namespace {

constexpr std::size_t kStartupThreadStack = 8 * 1024 * 1024;

using ContextResult = std::expected<shellkit::AppContext, std::string>;

// Runs `work` on a thread of its own with an 8 MiB stack and waits for it.
std::expected<void, std::string> RunOnStartupThread(const std::function<void()>& work) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) {
    return std::unexpected("cannot prepare the start-up thread");
  }
  pthread_attr_setstacksize(&attributes, kStartupThreadStack);
  pthread_t thread;
  auto body = [](void* data) -> void* {
    (*static_cast<const std::function<void()>*>(data))();
    return nullptr;
  };
  // The thread gets only the address of `work`, which stays valid because this function does not
  // return before the join. The cast is needed for the void* parameter; the body restores the
  // const.
  int created = pthread_create(&thread, &attributes, body,
                               const_cast<std::function<void()>*>(&work));
  // The attributes are no longer needed once pthread_create has returned, so they are released
  // before the result is checked, on success and failure alike.
  pthread_attr_destroy(&attributes);
  if (created != 0) return std::unexpected("cannot create the start-up thread");
  // The join also makes everything `work` wrote visible to the caller, which Start relies on when
  // it reads `context`.
  pthread_join(thread, nullptr);
  return {};
}

}  // namespace

int Start() {
  StartupValues values = ReadStartupValues(ReadProcessEnv);
  std::cout << ErrorReportingNotice(values) << std::endl;

  shellkit::AppBuilder builder;
  // The hooks keep their own copies of the URL, environment and scripts. Only std::cerr is held by
  // reference, and it lasts as long as the program.
  builder.AddPlugin(shellkit::OpenerPlugin(/*link_handler=*/true))
      .AddPlugin(shellkit::CoreModulesPlugin())
      .Setup(MakeEnvRouter(values.deployment_url, values.environment, std::cerr))
      .OnPageLoad(PageLoadInjector(SingleTabGuardScript(), LauncherTrimScript(),
                                   IconNudgeScript(), values.variant))
      .InvokeHandler(HandleCommand);

  // Starts as an error, so a context that was never assigned cannot pass for a built one.
  ContextResult context = std::unexpected("the application context was not built");
  std::expected<void, std::string> thread =
      RunOnStartupThread([&] { context = shellkit::BuildContext(AppConfiguration()); });
  // Two separate failures are told apart: the thread could not be started, or it ran and
  // BuildContext refused the configuration.
  if (!thread) {
    std::cerr << "error while building the application context: " << thread.error()
              << std::endl;
    return kExitFailure;
  }
  if (!context) {
    std::cerr << "error while building the application context: " << context.error()
              << std::endl;
    return kExitFailure;
  }

  // Both arguments are handed over by move, so neither `builder` nor `context` may be used
  // afterwards.
  std::expected<void, std::string> ran =
      shellkit::Run(std::move(builder).Take(), std::move(*context));
  if (!ran) {
    std::cerr << "error while running the application: " << ran.error() << std::endl;
    return kExitFailure;
  }
  return 0;
}

}  // namespace orvane
