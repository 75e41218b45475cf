// The "app" module: who the application is.
#include <string>

#include "shellkit/core/plugins/core_modules.h"

namespace shellkit {
namespace {

using IdentityField = std::string_view Identity::*;

BuiltinCommand AnswerIdentity(IdentityField field) {
  return [field](const InvokeRequest&, Responder responder, AppHandle& app) {
    responder.Resolve(std::string(app.config().identity.*field));
  };
}

void Answer(Json value, Responder responder) {
  responder.Resolve(std::move(value));
}

}  // namespace

void AddAppCommands(BuiltinRegistry& registry) {
  registry.Add("app", "name", AnswerIdentity(&Identity::product_name));
  registry.Add("app", "version", AnswerIdentity(&Identity::version));
  registry.Add("app", "identifier", AnswerIdentity(&Identity::identifier));
  registry.Add("app", "shell_version",
               [](const InvokeRequest&, Responder responder, AppHandle&) {
                 Answer(std::string(kShellVersion), std::move(responder));
               });
  // Null: the program runs from a plain build, not from an installer bundle
  // (deb, rpm, AppImage), so there is no bundle kind to report.
  registry.Add("app", "bundle_type",
               [](const InvokeRequest&, Responder responder, AppHandle&) {
                 Answer(nullptr, std::move(responder));
               });
  // Accepted and forgotten: application-level events (such as a mobile back
  // button) never occur in this desktop shell, so no listener would ever run.
  for (std::string_view command : {"register_listener", "remove_listener"}) {
    registry.Add("app", command,
                 [](const InvokeRequest&, Responder responder, AppHandle&) {
                   Answer(nullptr, std::move(responder));
                 });
  }
}

}  // namespace shellkit
