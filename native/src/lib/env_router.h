#ifndef ORVANE_NATIVE_SRC_LIB_ENV_ROUTER_H_
#define ORVANE_NATIVE_SRC_LIB_ENV_ROUTER_H_

#include <ostream>
#include <string>

#include "shellkit/core/app.h"

namespace orvane {

// The start-up hook: sends the window "main" from the local start page to
// the deployment URL. Problems are reported as one "[env-router]" line on
// `errors` and never stop the program.
shellkit::SetupHook MakeEnvRouter(std::string deployment_url,
                                  std::string environment, std::ostream& errors);

}  // namespace orvane

#endif  // ORVANE_NATIVE_SRC_LIB_ENV_ROUTER_H_
