#include "shellkit/core/router.h"

namespace shellkit {

void CommandRouter::Dispatch(const InvokeRequest& request, Responder responder,
                             AppHandle& app) const {
  const std::string& name = request.command;
  if (!name.starts_with("plugin:")) {
    if (!handler_ || !handler_(request, responder)) {
      responder.Reject(CommandNotFoundText(name));
    }
    return;
  }
  if (!permissions_.AllowsCommand(name, request.caller)) {
    responder.Reject(CommandNotAllowedText(name));
    return;
  }
  const BuiltinCommand* command = builtins_.Find(name);
  if (command == nullptr) {
    responder.Reject(CommandNotFoundText(name));
    return;
  }
  (*command)(request, std::move(responder), app);
}

}  // namespace shellkit
