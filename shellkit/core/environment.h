#ifndef SHELLKIT_CORE_ENVIRONMENT_H_
#define SHELLKIT_CORE_ENVIRONMENT_H_

#include <optional>
#include <string>

namespace shellkit {

// The process environment's value of `name`, as UTF-8. None when the
// variable is not set or its value is not valid text: invalid UTF-8 where
// the environment is bytes (POSIX systems), an unpaired surrogate where it
// is UTF-16 (Windows). An empty value is a value.
std::optional<std::string> EnvironmentValue(const std::string& name);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_ENVIRONMENT_H_
