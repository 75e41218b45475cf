/*
 * Turns environment variables into the values the program starts with. ReadStartupValues takes its
 * reader as a parameter, lower-cases the environment name first, and then uses that name to pick
 * the deployment URL. Unknown names and variants fall back to defaults instead of failing.
 */
#include "native/src/lib/startup_values.h"

#include <unicode/ustring.h>

#include <cstdint>
#include <vector>

#include "native/build_settings.h"
#include "shellkit/core/environment.h"

namespace orvane {
namespace {

// Folds only A to Z; any other byte, including those of multi-byte UTF-8 characters, has to match
// exactly.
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
  return shellkit::EnvironmentValue(name);
}

// ICU's C API (the only one Windows' icu.dll has): each call is made once
// to learn the length it needs, then again into a buffer of that length.
std::string LowerCaseUnicode(std::string_view text) {
  // Stands in for each malformed UTF-8 sequence, so bad input is converted rather than refused.
  constexpr UChar32 kReplacementCharacter = 0xFFFD;
  const auto length = static_cast<int32_t>(text.size());
  UErrorCode status = U_ZERO_ERROR;
  int32_t utf16_length = 0;
  u_strFromUTF8WithSub(nullptr, 0, &utf16_length, text.data(), length,
                       kReplacementCharacter, nullptr, &status);
  // The extra unit leaves room for ICU's terminating NUL and keeps the buffer non-empty even for
  // empty text.
  std::vector<UChar> utf16(static_cast<std::size_t>(utf16_length) + 1);
  // The measuring call reports a buffer overflow, and ICU functions return at once when handed a
  // failing status. Without this reset the filling call would do nothing; the same holds for the
  // later pairs.
  status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(utf16.data(), static_cast<int32_t>(utf16.size()), &utf16_length,
                       text.data(), length, kReplacementCharacter, nullptr, &status);
  // On failure the caller gets the text back with its letter case unchanged.
  if (U_FAILURE(status)) return std::string(text);

  // The root locale (""): the same result whatever the process locale is.
  status = U_ZERO_ERROR;
  // Measured anew because lower-casing can change the length: U+0130 is one UTF-16 unit but
  // becomes two, U+0069 U+0307, which takes the UTF-8 form from 2 bytes to 3.
  const int32_t lowered_length =
      u_strToLower(nullptr, 0, utf16.data(), utf16_length, "", &status);
  std::vector<UChar> lowered(static_cast<std::size_t>(lowered_length) + 1);
  status = U_ZERO_ERROR;
  u_strToLower(lowered.data(), static_cast<int32_t>(lowered.size()), utf16.data(),
               utf16_length, "", &status);
  if (U_FAILURE(status)) return std::string(text);

  status = U_ZERO_ERROR;
  int32_t utf8_length = 0;
  u_strToUTF8(nullptr, 0, &utf8_length, lowered.data(), lowered_length, &status);
  std::string utf8(static_cast<std::size_t>(utf8_length), '\0');
  status = U_ZERO_ERROR;
  u_strToUTF8(utf8.data(), utf8_length, nullptr, lowered.data(), lowered_length, &status);
  // Exactly filled, without room for a terminating NUL: ICU says so with a
  // warning, not an error.
  if (U_FAILURE(status)) return std::string(text);
  return utf8;
}

// The names are compared exactly, so `environment` must already be lower-cased. Anything but "qa",
// "dev" and "local" gets the production address: "prod", but also "staging" or a misspelling.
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
  // Only an absent value becomes "prod"; an empty one stays empty and still leads to the
  // production address.
  values.environment = environment ? LowerCaseUnicode(*environment) : "prod";

  std::optional<std::string> variant = env("ORVANE_PRODUCT_VARIANT");
  // The constant's spelling is stored, not the user's: "KESTRUNE" gives "kestrune". Raw
  // environment text thus never reaches the page scripts through the variant.
  values.variant = variant && EqualsIgnoringAsciiCase(*variant, kLegacyVariant)
                       ? std::string(kLegacyVariant)
                       : std::string(kDefaultVariant);

  std::optional<std::string> local_url;
  // Read for "local" alone, so a leftover value has no effect in other environments.
  if (values.environment == "local") local_url = env("ORVANE_LOCAL_URL");
  values.deployment_url = DeploymentUrlFor(values.environment, local_url);

  // Only the variable's presence is kept; its value is dropped here.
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
