#ifndef SHELLKIT_CORE_ROUTER_H_
#define SHELLKIT_CORE_ROUTER_H_

#include "shellkit/core/builtins.h"
#include "shellkit/core/invoke.h"
#include "shellkit/core/permissions.h"

namespace shellkit {

// Sends each command call to where it belongs: "plugin:" names to the
// built-in commands behind the permission check, every other name to the
// program's own handler.
class CommandRouter {
 public:
  CommandRouter(const PermissionChecker& permissions,
                const BuiltinRegistry& builtins, CommandHandler handler)
      : permissions_(permissions),
        builtins_(builtins),
        handler_(std::move(handler)) {}

  void Dispatch(const InvokeRequest& request, Responder responder,
                AppHandle& app) const;

 private:
  const PermissionChecker& permissions_;
  const BuiltinRegistry& builtins_;
  CommandHandler handler_;
};

}  // namespace shellkit

#endif  // SHELLKIT_CORE_ROUTER_H_
