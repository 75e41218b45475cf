#include "native/src/lib/startup_values.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdlib>

#include "native/build_settings.h"

namespace orvane {
namespace {

bool IsValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  int32_t length = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadProcessEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || !IsValidUtf8(value)) return std::nullopt;
  return std::string(value);
}

std::string LowerCaseUnicode(std::string_view text) {
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  unicode.toLower(icu::Locale::getRoot());
  std::string lowered;
  unicode.toUTF8String(lowered);
  return lowered;
}

std::string DeploymentUrlFor(std::string_view environment,
                             const std::optional<std::string>& local_url) {
  if (environment == "qa") return "https://" + std::string(build::kQaHost) + "/p/home";
  if (environment == "dev") return "https://" + std::string(build::kDevHost) + "/p/home";
  if (environment == "local") return local_url.value_or(build::kLocalDefaultUrl);
  return "https://www." + std::string(build::kProductDomain) + "/p/home";
}

StartupValues ReadStartupValues(const EnvReader& env) {
  StartupValues values;
  std::optional<std::string> environment = env("ORVANE_ENV");
  values.environment = environment ? LowerCaseUnicode(*environment) : "prod";

  std::optional<std::string> variant = env("ORVANE_PRODUCT_VARIANT");
  values.variant = variant && EqualsIgnoringAsciiCase(*variant, kLegacyVariant)
                       ? std::string(kLegacyVariant)
                       : std::string(kDefaultVariant);

  std::optional<std::string> local_url;
  if (values.environment == "local") local_url = env("ORVANE_LOCAL_URL");
  values.deployment_url = DeploymentUrlFor(values.environment, local_url);

  values.dsn_configured = env("ORVANE_SENTRY_DSN").has_value();
  return values;
}

std::string ErrorReportingNotice(const StartupValues& values) {
  if (!values.dsn_configured) {
    return "[sentry-placeholder] No ORVANE_SENTRY_DSN configured for env=" +
           values.environment + ".";
  }
  return "[sentry-placeholder] DSN is configured for env=" + values.environment +
         ", but no error-reporting client is integrated yet: initialise it here.";
}

}  // namespace orvane
