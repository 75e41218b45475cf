#include "shellkit/core/builtins.h"

namespace shellkit {

void BuiltinRegistry::Add(std::string_view module, std::string_view command,
                          BuiltinCommand run) {
  commands_.insert_or_assign(
      "plugin:" + std::string(module) + "|" + std::string(command),
      std::move(run));
}

const BuiltinCommand* BuiltinRegistry::Find(std::string_view full_name) const {
  auto it = commands_.find(full_name);
  return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> BuiltinRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(commands_.size());
  for (const auto& [name, command] : commands_) names.push_back(name);
  return names;
}

}  // namespace shellkit
