#ifndef SHELLKIT_CORE_CONFIG_SUPPORT_H_
#define SHELLKIT_CORE_CONFIG_SUPPORT_H_

#include <expected>
#include <string>

#include "shellkit/core/config.h"

namespace shellkit {

// Refuses a configuration that asks for something the shell would not do,
// so no setting is silently ignored: a window that does not take the focus
// when shown, private browsing, page zoom by keyboard or wheel, a window
// that cannot be maximized or minimized, a content security policy for local
// pages and frozen object prototypes. The error names the first such setting.
std::expected<void, std::string> CheckSupported(const AppConfig& config);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_CONFIG_SUPPORT_H_
