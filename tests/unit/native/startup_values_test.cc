#include "native/src/lib/startup_values.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "native/build_settings.h"
#include "tests/unit/support/native_environment.h"

namespace orvane {
namespace {

EnvReader FakeEnv(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

const std::string kProd = "https://www." + std::string(build::kProductDomain) + "/p/home";
const std::string kQa = "https://" + std::string(build::kQaHost) + "/p/home";
const std::string kDev = "https://" + std::string(build::kDevHost) + "/p/home";

struct EnvCase {
  std::map<std::string, std::string> vars;
  std::string environment;
  std::string url;
};

TEST(StartupValuesTest, EnvironmentChoosesTheDeploymentUrl) {
  const std::vector<EnvCase> cases = {
      {{}, "prod", kProd},
      {{{"ORVANE_ENV", "prod"}}, "prod", kProd},
      {{{"ORVANE_ENV", ""}}, "", kProd},
      {{{"ORVANE_ENV", "QA"}}, "qa", kQa},
      {{{"ORVANE_ENV", " qa"}}, " qa", kProd},
      {{{"ORVANE_ENV", "Dev"}}, "dev", kDev},
      {{{"ORVANE_ENV", "staging"}}, "staging", kProd},
      {{{"ORVANE_ENV", "LOCAL"}}, "local", build::kLocalDefaultUrl},
      {{{"ORVANE_ENV", "local"}, {"ORVANE_LOCAL_URL", "no url at all "}}, "local",
       "no url at all "},
      {{{"ORVANE_ENV", "prod"}, {"ORVANE_LOCAL_URL", "https://x.test/"}}, "prod", kProd},
      // Full Unicode lower-casing, not ASCII only.
      {{{"ORVANE_ENV", "ÄΣΑΣ"}}, "äσας", kProd},
      {{{"ORVANE_ENV", "ＱＡ"}}, "ｑａ", kProd},
  };
  for (const EnvCase& c : cases) {
    StartupValues values = ReadStartupValues(FakeEnv(c.vars));
    EXPECT_EQ(values.environment, c.environment) << c.environment;
    EXPECT_EQ(values.deployment_url, c.url) << c.environment;
  }
}

TEST(StartupValuesTest, VariantIsLegacyOnlyForTheWholeWordInAnyAsciiCase) {
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
      {std::nullopt, "3Dshape"}, {"kestrune", "kestrune"}, {"KESTRUNE", "kestrune"},
      {"KesTrune", "kestrune"},  {"kestrune ", "3Dshape"}, {"", "3Dshape"},
      {"3dshape", "3Dshape"},    {"kestrunė", "3Dshape"},
  };
  for (const auto& [value, expected] : cases) {
    std::map<std::string, std::string> vars;
    if (value) vars["ORVANE_PRODUCT_VARIANT"] = *value;
    EXPECT_EQ(ReadStartupValues(FakeEnv(vars)).variant, expected) << value.value_or("(unset)");
  }
}

TEST(StartupValuesTest, NoticeNamesTheEnvironmentAndNeverTheDsn) {
  StartupValues none = ReadStartupValues(FakeEnv({{"ORVANE_ENV", "DEV"}}));
  EXPECT_EQ(ErrorReportingNotice(none),
            "[sentry-placeholder] No ORVANE_SENTRY_DSN configured for env=dev.");

  StartupValues empty = ReadStartupValues(FakeEnv({{"ORVANE_SENTRY_DSN", ""}}));
  EXPECT_TRUE(empty.dsn_configured);
  EXPECT_TRUE(ErrorReportingNotice(empty).starts_with(
      "[sentry-placeholder] DSN is configured for env=prod, "));

  StartupValues secret = ReadStartupValues(
      FakeEnv({{"ORVANE_SENTRY_DSN", "https://key@errors.example/42"}}));
  EXPECT_EQ(ErrorReportingNotice(secret).find("key@errors"), std::string::npos);
  EXPECT_EQ(ErrorReportingNotice(secret).find('\n'), std::string::npos);
}

struct NativeValueCase {
  test_support::NativeEnvironmentText value;
  std::optional<std::string> read;
};

// The environment is bytes on POSIX systems and UTF-16 on Windows; what is
// not valid text in the system's form counts as absent.
TEST(StartupValuesTest, ProcessValuesThatAreNotValidTextCountAsAbsent) {
#ifdef _WIN32
  const std::vector<NativeValueCase> cases = {
      {L"qa\xD800", std::nullopt},          // unpaired high surrogate
      {L"\xDC00qa", std::nullopt},          // unpaired low surrogate
      {L"\x6F84\x5CB3", "澄岳"},
      {L"\xD83D\xDE00", "\xF0\x9F\x98\x80"},  // one pair: U+1F600
      {L"", ""},
  };
#else
  const std::vector<NativeValueCase> cases = {
      {"qa\xff", std::nullopt},
      {"\xed\xa0\x80", std::nullopt},  // a surrogate written as UTF-8
      {"\xe6\xbe\x84\xe5\xb2\xb3", "澄岳"},
      {"", ""},
  };
#endif
  for (const NativeValueCase& c : cases) {
    ASSERT_TRUE(test_support::SetNativeEnvironment("ORVANE_TEST_VALUE", c.value));
    EXPECT_EQ(ReadProcessEnv("ORVANE_TEST_VALUE"), c.read) << c.read.value_or("(none)");
  }
  ASSERT_TRUE(test_support::UnsetNativeEnvironment("ORVANE_TEST_VALUE"));
  EXPECT_EQ(ReadProcessEnv("ORVANE_TEST_VALUE"), std::nullopt);
}

}  // namespace
}  // namespace orvane
