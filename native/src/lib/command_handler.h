#ifndef ORVANE_NATIVE_SRC_LIB_COMMAND_HANDLER_H_
#define ORVANE_NATIVE_SRC_LIB_COMMAND_HANDLER_H_

#include <string>
#include <string_view>

#include "shellkit/core/invoke.h"

namespace orvane {

std::string Greeting(std::string_view name);

// The program's own commands: only "greet". Returns false for any other name.
bool HandleCommand(const shellkit::InvokeRequest& request, shellkit::Responder& responder);

}  // namespace orvane

#endif  // ORVANE_NATIVE_SRC_LIB_COMMAND_HANDLER_H_
