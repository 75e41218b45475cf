#ifndef ORVANE_NATIVE_APP_CONFIG_H_
#define ORVANE_NATIVE_APP_CONFIG_H_

#include "shellkit/core/config.h"

namespace orvane {

// The application's identity, its one window, its security settings, icons,
// permission table and local content: fixed at build time.
const shellkit::AppConfig& AppConfiguration();

}  // namespace orvane

#endif  // ORVANE_NATIVE_APP_CONFIG_H_
