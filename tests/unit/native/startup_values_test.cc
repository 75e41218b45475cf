#include "native/src/lib/startup_values.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "native/build_settings.h"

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

TEST(StartupValuesTest, ProcessValuesThatAreNotUtf8CountAsAbsent) {
  ASSERT_EQ(setenv("ORVANE_TEST_VALUE", "qa\xff", 1), 0);
  EXPECT_EQ(ReadProcessEnv("ORVANE_TEST_VALUE"), std::nullopt);
  ASSERT_EQ(setenv("ORVANE_TEST_VALUE", "\xe6\xbe\x84", 1), 0);  // 澄
  EXPECT_EQ(ReadProcessEnv("ORVANE_TEST_VALUE"), "澄");
  ASSERT_EQ(setenv("ORVANE_TEST_VALUE", "", 1), 0);
  EXPECT_EQ(ReadProcessEnv("ORVANE_TEST_VALUE"), "");
  unsetenv("ORVANE_TEST_VALUE");
  EXPECT_EQ(ReadProcessEnv("ORVANE_TEST_VALUE"), std::nullopt);
}

}  // namespace
}  // namespace orvane
