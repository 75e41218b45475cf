// shellkit::Run for the Win32 + WebView2 backend.
#include <iostream>

#include "shellkit/core/app.h"
#include "shellkit/core/app_runtime.h"
#include "shellkit/win/win_backend.h"

namespace shellkit {

std::expected<void, std::string> Run(AppParts parts, AppContext context) {
  win::WinBackend backend(context.config);
  AppRuntime runtime(std::move(parts), std::move(context), backend, std::cerr);
  return runtime.Run();
}

}  // namespace shellkit
