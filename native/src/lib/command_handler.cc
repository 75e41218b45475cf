/*
 * Answers the greet command with a text built from its name argument.
 */
#include "native/src/lib/command_handler.h"

namespace orvane {

std::string Greeting(std::string_view name) {
  return "Hello, " + std::string(name) + "! You've been greeted from the native side!";
}

// False leaves the responder untouched. A bad name argument is rejected, yet still returns true
// because the command was recognised.
bool HandleCommand(const shellkit::InvokeRequest& request, shellkit::Responder& responder) {
  if (request.command != "greet") return false;
  std::expected<std::string, std::string> name = shellkit::StringArg(request, "name");
  if (name) {
    responder.Resolve(Greeting(*name));
  } else {
    responder.Reject(name.error());
  }
  return true;
}

}  // namespace orvane
