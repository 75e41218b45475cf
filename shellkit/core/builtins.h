#ifndef SHELLKIT_CORE_BUILTINS_H_
#define SHELLKIT_CORE_BUILTINS_H_

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shellkit/core/host.h"
#include "shellkit/core/invoke.h"

namespace shellkit {

// One built-in command: answers through the responder, now or later.
using BuiltinCommand =
    std::function<void(const InvokeRequest&, Responder, AppHandle&)>;

// The built-in commands by full name ("plugin:opener|open_url").
class BuiltinRegistry {
 public:
  void Add(std::string_view module, std::string_view command,
           BuiltinCommand run);
  const BuiltinCommand* Find(std::string_view full_name) const;
  // Full names of every registered command, in order.
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, BuiltinCommand, std::less<>> commands_;
};

}  // namespace shellkit

#endif  // SHELLKIT_CORE_BUILTINS_H_
