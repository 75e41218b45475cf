// Agreement with the web platform's shared URL test data: urltestdata.json
// (parsing and every component) and IdnaTestV2.json (hosts through UTS #46).
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "shellkit/url/url.h"

namespace shellkit {
namespace {

using nlohmann::json;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a "\uXXXX" escape starting at text[i]; -1 if there is none.
int EscapeAt(const std::string& text, size_t i) {
  if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
  int value = 0;
  for (size_t k = 2; k < 6; ++k) {
    const int digit = HexValue(text[i + k]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// The test data holds unpaired UTF-16 surrogate escapes, which JSON parsers
// for UTF-8 reject. A URL parser sees them as U+FFFD, so they become that.
std::string ReplaceLoneSurrogates(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '\\') {
      out += text[i++];
      continue;
    }
    const int unit = EscapeAt(text, i);
    if (unit < 0) {  // Another escape: copy it whole.
      out.append(text, i, 2);
      i += 2;
      continue;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const int low = EscapeAt(text, i + 6);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        out.append(text, i, 12);
        i += 12;
        continue;
      }
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      out += "\\uFFFD";
    } else {
      out.append(text, i, 6);
    }
    i += 6;
  }
  return out;
}

json LoadTestData(const std::string& name) {
  const std::string path = std::string(ORVANE_TESTDATA_DIR) + "/" + name;
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file.good()) << "cannot read " << path;
  std::stringstream text;
  text << file.rdbuf();
  return json::parse(ReplaceLoneSurrogates(text.str()));
}

struct Tally {
  int cases = 0;
  int agreeing = 0;
};

// Checks one urltestdata.json case; records failures and returns agreement.
bool CheckUrlCase(const json& test_case) {
  const std::string input = test_case.at("input").get<std::string>();
  std::optional<Url> base;
  if (!test_case.at("base").is_null()) {
    base = Url::Parse(test_case.at("base").get<std::string>());
    if (!base) {
      ADD_FAILURE() << "base does not parse: " << test_case.at("base");
      return false;
    }
  }
  std::string error;
  const std::optional<Url> url =
      Url::Parse(input, base ? &*base : nullptr, &error);
  const bool expect_failure = test_case.value("failure", false);
  if (expect_failure || !url) {
    EXPECT_EQ(url.has_value(), !expect_failure)
        << "input " << json(input) << " base " << test_case.at("base")
        << (url ? " parsed as " + url->href() : " failed: " + error);
    return url.has_value() != expect_failure;
  }
  const std::vector<std::pair<std::string, std::string>> components = {
      {"href", url->href()},         {"protocol", url->protocol()},
      {"username", url->username()}, {"password", url->password()},
      {"host", url->host()},         {"hostname", url->hostname()},
      {"port", url->port()},         {"pathname", url->pathname()},
      {"search", url->search()},     {"hash", url->hash()},
      {"origin", url->origin()},
  };
  bool agrees = true;
  for (const auto& [name, actual] : components) {
    if (!test_case.contains(name)) continue;  // origin is sometimes absent.
    const std::string expected = test_case.at(name).get<std::string>();
    EXPECT_EQ(actual, expected) << name << " of input " << json(input)
                                << " base " << test_case.at("base");
    agrees = agrees && actual == expected;
  }
  return agrees;
}

TEST(UrlConformanceTest, AgreesWithUrlTestDataOnAbsoluteUrls) {
  Tally tally;
  for (const json& test_case : LoadTestData("urltestdata.json")) {
    if (!test_case.is_object()) continue;  // Comments.
    const json& base = test_case.at("base");
    if (!base.is_null() && base != "about:blank") continue;
    ++tally.cases;
    // Against "about:blank" only absolute input (and "#x", which the base's
    // opaque path answers) can parse; Parse() without a base covers the rest.
    if (CheckUrlCase(test_case)) ++tally.agreeing;
  }
  std::cout << "urltestdata.json absolute cases: " << tally.agreeing << "/"
            << tally.cases << "\n";
  EXPECT_GT(tally.cases, 300);
  EXPECT_EQ(tally.agreeing, tally.cases);
}

TEST(UrlConformanceTest, AgreesWithUrlTestDataOnRelativeUrls) {
  Tally tally;
  for (const json& test_case : LoadTestData("urltestdata.json")) {
    if (!test_case.is_object()) continue;
    const json& base = test_case.at("base");
    if (base.is_null() || base == "about:blank") continue;
    ++tally.cases;
    if (CheckUrlCase(test_case)) ++tally.agreeing;
  }
  std::cout << "urltestdata.json relative cases: " << tally.agreeing << "/"
            << tally.cases << "\n";
  EXPECT_GT(tally.cases, 100);
  EXPECT_EQ(tally.agreeing, tally.cases);
}

TEST(UrlConformanceTest, AgreesWithIdnaTestDataThroughTheHostParser) {
  Tally tally;
  for (const json& test_case : LoadTestData("IdnaTestV2.json")) {
    if (!test_case.is_object()) continue;
    const std::string input = test_case.at("input").get<std::string>();
    // Characters that end the host or are percent-decoded before UTS #46
    // would test the URL syntax rather than the domain conversion.
    if (input.empty() || input.find_first_of("%#/?@\\") != std::string::npos) {
      continue;
    }
    ++tally.cases;
    const std::optional<Url> url = Url::Parse("https://" + input + "/x");
    const json& output = test_case.at("output");
    if (output.is_null()) {
      EXPECT_FALSE(url) << "input " << json(input) << " gave "
                        << (url ? url->host() : "");
      if (!url) ++tally.agreeing;
      continue;
    }
    const std::string expected = output.get<std::string>();
    EXPECT_TRUE(url && url->hostname() == expected)
        << "input " << json(input) << " expected " << expected << " got "
        << (url ? url->hostname() : std::string("failure"));
    if (url && url->hostname() == expected) ++tally.agreeing;
  }
  std::cout << "IdnaTestV2.json cases: " << tally.agreeing << "/" << tally.cases
            << "\n";
  EXPECT_GT(tally.cases, 1000);
  EXPECT_EQ(tally.agreeing, tally.cases);
}

}  // namespace
}  // namespace shellkit
