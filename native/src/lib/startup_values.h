#ifndef ORVANE_NATIVE_SRC_LIB_STARTUP_VALUES_H_
#define ORVANE_NATIVE_SRC_LIB_STARTUP_VALUES_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr std::string_view kDefaultVariant = "3Dshape";
inline constexpr std::string_view kLegacyVariant = "kestrune";

// Reads one environment variable as UTF-8; nullopt when it is absent or its
// value is not valid text (shellkit::EnvironmentValue).
using EnvReader = std::function<std::optional<std::string>(const char* name)>;

// The process environment, read through EnvReader's rules.
std::optional<std::string> ReadProcessEnv(const char* name);

// What the program starts with, settled once from the environment.
struct StartupValues {
  std::string environment;     // lower-cased ORVANE_ENV, "prod" by default
  std::string variant;         // "3Dshape" or "kestrune"
  std::string deployment_url;  // chosen by the environment
  bool dsn_configured = false; // ORVANE_SENTRY_DSN present (empty counts)
};

StartupValues ReadStartupValues(const EnvReader& env);

// Full Unicode lower-casing, independent of the process locale.
std::string LowerCaseUnicode(std::string_view text);

std::string DeploymentUrlFor(std::string_view environment,
                             const std::optional<std::string>& local_url);

// The one line printed about error reporting (without the line end).
std::string ErrorReportingNotice(const StartupValues& values);

}  // namespace orvane

#endif  // ORVANE_NATIVE_SRC_LIB_STARTUP_VALUES_H_
