#include "shellkit/url/url_pattern.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "shellkit/url/url.h"

namespace shellkit {
namespace {

constexpr char kWwwPattern[] = "https://www.orvane.com/*";
constexpr char kBarePattern[] = "https://orvane.com/*";
constexpr char kSubdomainPattern[] = "https://*.orvane.com/*";

struct ProductCase {
  std::string url;
  bool www;
  bool bare;
  bool subdomain;
};

void PrintTo(const ProductCase& c, std::ostream* os) { *os << c.url; }

class ProductPatternTest : public testing::TestWithParam<ProductCase> {};

TEST_P(ProductPatternTest, Matches) {
  const ProductCase& c = GetParam();
  const std::optional<Url> url = Url::Parse(c.url);
  ASSERT_TRUE(url) << c.url;
  const std::optional<UrlPattern> www = UrlPattern::Parse(kWwwPattern);
  const std::optional<UrlPattern> bare = UrlPattern::Parse(kBarePattern);
  const std::optional<UrlPattern> sub = UrlPattern::Parse(kSubdomainPattern);
  ASSERT_TRUE(www && bare && sub);
  EXPECT_EQ(www->Matches(*url), c.www) << c.url;
  EXPECT_EQ(bare->Matches(*url), c.bare) << c.url;
  EXPECT_EQ(sub->Matches(*url), c.subdomain) << c.url;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProductPatternTest,
    testing::Values(
        // Query and fragment are free.
        ProductCase{"https://www.orvane.com/p/home?tab=1#top", true, false,
                    true},
        ProductCase{"https://orvane.com/p/home?tab=1#top", false, true, false},
        ProductCase{"https://orvane.com", false, true, false},
        ProductCase{"https://a.b.orvane.com/deep/path?q=1#f", false, false,
                    true},
        ProductCase{"https://help.orvane.com/", false, false, true},
        // Plain http and other schemes never match.
        ProductCase{"http://www.orvane.com/", false, false, false},
        ProductCase{"http://orvane.com/", false, false, false},
        ProductCase{"http://a.orvane.com/", false, false, false},
        ProductCase{"wss://www.orvane.com/", false, false, false},
        // Look-alike hosts.
        ProductCase{"https://evilorvane.com/", false, false, false},
        ProductCase{"https://orvane.com.evil.net/", false, false, false},
        ProductCase{"https://www.orvane.com.evil.net/", false, false, false},
        ProductCase{"https://www.orvane.com./", false, false, false},
        ProductCase{"https://www.orvane.com@evil.net/", false, false, false},
        ProductCase{"https://evil.net/?https://www.orvane.com/", false, false,
                    false},
        ProductCase{"https://evil.net/#.orvane.com", false, false, false},
        // Ports: the default one written out is no port at all.
        ProductCase{"https://www.orvane.com:443/", true, false, true},
        ProductCase{"https://www.orvane.com:8443/", false, false, false},
        ProductCase{"https://orvane.com:80/", false, false, false},
        // User information never matches.
        ProductCase{"https://user@www.orvane.com/", false, false, false},
        ProductCase{"https://user:pw@orvane.com/", false, false, false},
        ProductCase{"https://:pw@a.orvane.com/", false, false, false},
        // Hosts are compared in the parser's normalised form.
        ProductCase{"https://WWW.ORVANE.COM/", true, false, true},
        ProductCase{"HTTPS://Orvane.Com/", false, true, false},
        ProductCase{"https://www%2Eorvane.com/", true, false, true},
        ProductCase{"https://ü.orvane.com/", false, false, true},
        ProductCase{"https://xn--tda.orvane.com/", false, false, true},
        ProductCase{"https://www.orvane.com。/", false, false, false}));

TEST(UrlPatternTest, ParseCanonicalisesComponents) {
  struct Case {
    std::string pattern;
    std::string protocol, hostname, port, pathname;
  };
  const Case cases[] = {
      {"https://www.orvane.com/*", "https", "www.orvane.com", "", "/*"},
      {"HTTPS://WWW.Orvane.COM/*", "https", "www.orvane.com", "", "/*"},
      {"https://*.orvane.com/*", "https", "*.orvane.com", "", "/*"},
      {"https://*.例え.jp/*", "https", "*.xn--r8jz45g.jp", "", "/*"},
      {"https://ü.orvane.com/*", "https", "xn--tda.orvane.com", "", "/*"},
      {"http://127.1/*", "http", "127.0.0.1", "", "/*"},
      {"https://orvane%2Ecom/*", "https", "orvane.com", "", "/*"},
      {"https://orvane.com:443/*", "https", "orvane.com", "", "/*"},
      {"https://orvane.com:08443/*", "https", "orvane.com", "8443", "/*"},
      {"https://localhost:*/*", "https", "localhost", "*", "/*"},
      {"*://orvane.com/p/a b", "*", "orvane.com", "", "/p/a%20b"},
  };
  for (const Case& c : cases) {
    const std::optional<UrlPattern> pattern = UrlPattern::Parse(c.pattern);
    ASSERT_TRUE(pattern) << c.pattern;
    EXPECT_EQ(pattern->protocol(), c.protocol) << c.pattern;
    EXPECT_EQ(pattern->hostname(), c.hostname) << c.pattern;
    EXPECT_EQ(pattern->port(), c.port) << c.pattern;
    EXPECT_EQ(pattern->pathname(), c.pathname) << c.pattern;
  }
}

class UnsupportedPatternTest : public testing::TestWithParam<std::string> {};

TEST_P(UnsupportedPatternTest, IsRejected) {
  EXPECT_FALSE(UrlPattern::Parse(GetParam())) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnsupportedPatternTest,
    testing::Values(
        // Named groups, regular expressions, groups, modifiers, escapes.
        "https://:sub.orvane.com/*", "https://orvane.com/:path",
        "https://orvane.com/(.*)", "https://{www.}?orvane.com/*",
        "https://orvane.com/*?", "https://orvane.com/a+",
        "https://orvane.com/\\*",
        // Components the subset leaves out.
        "https://user@orvane.com/*", "https://orvane.com/*#top",
        "https://[::1]/*",
        // Malformed.
        "", "orvane.com/*", "https://orvane.com", "https:///*",
        "https://orvane.com:/*", "https://orvane.com:99999/*",
        "https://orvane.com:8a/*", "ht tp://orvane.com/*",
        "https://orv ane.com/*", "https://*.orvane%2Ecom/*"));

struct PathCase {
  std::string pattern;
  std::string url;
  bool matches;
};

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.pattern << " vs " << c.url;
}

class PatternMatchTest : public testing::TestWithParam<PathCase> {};

TEST_P(PatternMatchTest, Matches) {
  const std::optional<UrlPattern> pattern =
      UrlPattern::Parse(GetParam().pattern);
  const std::optional<Url> url = Url::Parse(GetParam().url);
  ASSERT_TRUE(pattern && url);
  EXPECT_EQ(pattern->Matches(*url), GetParam().matches)
      << GetParam().pattern << " vs " << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PatternMatchTest,
    testing::Values(
        PathCase{"https://x.com/p/*", "https://x.com/p/home", true},
        PathCase{"https://x.com/p/*", "https://x.com/p/", true},
        PathCase{"https://x.com/p/*", "https://x.com/p", false},
        PathCase{"https://x.com/p/*", "https://x.com/P/home", false},
        PathCase{"https://x.com/p/*", "https://x.com/q/p/home", false},
        PathCase{"https://x.com/a b/*", "https://x.com/a%20b/c", true},
        PathCase{"https://x.com/*", "https://x.com/%7Bx%7D", true},
        PathCase{"*://x.com/*", "http://x.com/", true},
        PathCase{"*://x.com/*", "https://x.com/", true},
        PathCase{"https://x.com:8443/*", "https://x.com:8443/", true},
        PathCase{"https://x.com:8443/*", "https://x.com/", false},
        PathCase{"https://x.com:443/*", "https://x.com/", true},
        PathCase{"https://x.com:*/*", "https://x.com/", true},
        PathCase{"https://x.com:*/*", "https://x.com:1/", true},
        PathCase{"https://*.例え.jp/*", "https://www.例え.jp/", true},
        PathCase{"https://*.例え.jp/*", "https://例え.jp/", false},
        PathCase{"https://*/*", "https://x.com/", true},
        PathCase{"https://*/*", "https://user@x.com/", false},
        PathCase{"https://*/*", "https:///x.com", true},
        PathCase{"https://*/*", "mailto:a@x.com", false}));

}  // namespace
}  // namespace shellkit
