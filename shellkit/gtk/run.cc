// shellkit::Run for the GTK 4 + WebKitGTK backend.
#include <iostream>

#include "shellkit/core/app.h"
#include "shellkit/core/app_runtime.h"
#include "shellkit/gtk/gtk_backend.h"

namespace shellkit {

std::expected<void, std::string> Run(AppParts parts, AppContext context) {
  gtk::GtkBackend backend(context.config);
  std::expected<void, std::string> ran;
  {
    AppRuntime runtime(std::move(parts), std::move(context), backend, std::cerr);
    ran = runtime.Run();
  }
  backend.Finish();
  return ran;
}

}  // namespace shellkit
