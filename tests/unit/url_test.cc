// Behaviour of Url beyond the shared test data: error descriptions, input
// clean-up, relative resolution and the product's own addresses.
#include "shellkit/url/url.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace shellkit {
namespace {

struct ErrorCase {
  std::string input;
  std::string error;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << '"' << c.input << '"';
}

class UrlErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(UrlErrorTest, FailsWithDescription) {
  std::string error;
  EXPECT_FALSE(Url::Parse(GetParam().input, nullptr, &error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UrlErrorTest,
    testing::Values(
        ErrorCase{"", "relative URL without a base"},
        ErrorCase{"www.orvane.com/p/home", "relative URL without a base"},
        ErrorCase{"https://exa mple.com/", "invalid domain character"},
        ErrorCase{"https://example.com%2F/", "invalid domain character"},
        ErrorCase{"https://localhost:99999/", "port out of range"},
        ErrorCase{"https://localhost:80a/", "invalid port"},
        ErrorCase{"https://", "missing host"},
        ErrorCase{"https://user@/p", "credentials without a host"},
        ErrorCase{"https://[::1/", "unclosed IPv6 address"},
        ErrorCase{"https://[1:2:3]/", "IPv6 address with too few pieces"},
        ErrorCase{"https://1.2.3.256/", "IPv4 address out of range"},
        ErrorCase{"https://1.2.3.4.5/", "IPv4 address with too many parts"},
        ErrorCase{"https://xn--a.com/", "invalid international domain name"},
        ErrorCase{"foo://a b/", "invalid host character"}));

TEST(UrlTest, ParsesWithoutErrorOutput) {
  EXPECT_FALSE(Url::Parse("https://a b/"));
  EXPECT_TRUE(Url::Parse("https://ab/"));
}

TEST(UrlTest, ErrorIsLeftAloneOnSuccess) {
  std::string error = "untouched";
  ASSERT_TRUE(Url::Parse("https://www.orvane.com/p/home", nullptr, &error));
  EXPECT_EQ(error, "untouched");
}

TEST(UrlTest, RelativeInputAgainstOpaquePathBaseFails) {
  const std::optional<Url> base = Url::Parse("mailto:someone@orvane.com");
  ASSERT_TRUE(base);
  std::string error;
  EXPECT_FALSE(Url::Parse("other", &*base, &error));
  EXPECT_EQ(error, "relative URL against a base that cannot have one");
  const std::optional<Url> with_fragment = Url::Parse("#top", &*base);
  ASSERT_TRUE(with_fragment);
  EXPECT_EQ(with_fragment->href(), "mailto:someone@orvane.com#top");
}

struct HrefCase {
  std::string input;
  std::string href;
};

void PrintTo(const HrefCase& c, std::ostream* os) {
  *os << '"' << c.input << '"';
}

class UrlHrefTest : public testing::TestWithParam<HrefCase> {};

TEST_P(UrlHrefTest, Normalises) {
  const std::optional<Url> url = Url::Parse(GetParam().input);
  ASSERT_TRUE(url) << GetParam().input;
  EXPECT_EQ(url->href(), GetParam().href);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UrlHrefTest,
    testing::Values(
        // Surrounding blanks and controls are trimmed; tabs and newlines
        // anywhere are dropped.
        HrefCase{" \thttps://www.orvane.com/p/home \n",
                 "https://www.orvane.com/p/home"},
        HrefCase{"https://www.orv\tane.com/p/h\nome",
                 "https://www.orvane.com/p/home"},
        // Ill-formed UTF-8 reads as U+FFFD.
        HrefCase{"https://x.com/\xFF?\xC3",
                 "https://x.com/%EF%BF%BD?%EF%BF%BD"},
        HrefCase{"https://x.com/\xED\xA0\x80",
                 "https://x.com/%EF%BF%BD%EF%BF%BD%EF%BF%BD"},
        HrefCase{"HTTPS://WWW.Orvane.COM:443/P/./a/../Home?Q#F",
                 "https://www.orvane.com/P/Home?Q#F"},
        HrefCase{"https://localhost:8080/p/home",
                 "https://localhost:8080/p/home"},
        HrefCase{"https:\\\\www.orvane.com\\p\\home",
                 "https://www.orvane.com/p/home"},
        HrefCase{"https://www.%6Frvane.com/", "https://www.orvane.com/"},
        HrefCase{"https://bücher.de/ü?ü#ü",
                 "https://xn--bcher-kva.de/%C3%BC?%C3%BC#%C3%BC"},
        HrefCase{"http://0x7F.1:80/", "http://127.0.0.1/"},
        HrefCase{"http://[0:0:0:0:0:FFFF:7F00:1]/", "http://[::ffff:7f00:1]/"},
        HrefCase{"file:///C|/Users/../x", "file:///C:/x"},
        HrefCase{"web+demo:/.//not-a-host/", "web+demo:/.//not-a-host/"}));

TEST(UrlTest, ComponentsOfADeploymentUrl) {
  const std::optional<Url> url =
      Url::Parse("https://dev:secret@Dev.Orvane.Tech:8443/p/home?a=1#top");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->protocol(), "https:");
  EXPECT_EQ(url->scheme(), "https");
  EXPECT_EQ(url->username(), "dev");
  EXPECT_EQ(url->password(), "secret");
  EXPECT_TRUE(url->has_credentials());
  EXPECT_EQ(url->host(), "dev.orvane.tech:8443");
  EXPECT_EQ(url->hostname(), "dev.orvane.tech");
  EXPECT_EQ(url->port(), "8443");
  EXPECT_EQ(url->port_number(), 8443);
  EXPECT_EQ(url->pathname(), "/p/home");
  EXPECT_EQ(url->search(), "?a=1");
  EXPECT_EQ(url->hash(), "#top");
  EXPECT_EQ(url->origin(), "https://dev.orvane.tech:8443");
  EXPECT_TRUE(url->is_special());
}

TEST(UrlTest, EmptyQueryAndFragmentKeepTheirMarksInHrefOnly) {
  const std::optional<Url> url = Url::Parse("https://x.com/?#");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->href(), "https://x.com/?#");
  EXPECT_EQ(url->search(), "");
  EXPECT_EQ(url->hash(), "");
}

struct RelativeCase {
  std::string input;
  std::string href;
};

void PrintTo(const RelativeCase& c, std::ostream* os) {
  *os << '"' << c.input << '"';
}

class UrlRelativeTest : public testing::TestWithParam<RelativeCase> {};

TEST_P(UrlRelativeTest, ResolvesAgainstBase) {
  const std::optional<Url> base =
      Url::Parse("https://www.orvane.com/p/home/index.html?tab=1#top");
  ASSERT_TRUE(base);
  const std::optional<Url> url = Url::Parse(GetParam().input, &*base);
  ASSERT_TRUE(url) << GetParam().input;
  EXPECT_EQ(url->href(), GetParam().href);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UrlRelativeTest,
    testing::Values(
        RelativeCase{"", "https://www.orvane.com/p/home/index.html?tab=1"},
        RelativeCase{"#x", "https://www.orvane.com/p/home/index.html?tab=1#x"},
        RelativeCase{"?q", "https://www.orvane.com/p/home/index.html?q"},
        RelativeCase{"help", "https://www.orvane.com/p/home/help"},
        RelativeCase{"../../../../x", "https://www.orvane.com/x"},
        RelativeCase{"/x/./y/%2e%2E/z", "https://www.orvane.com/x/z"},
        RelativeCase{"//help.orvane.com", "https://help.orvane.com/"},
        RelativeCase{"http:x", "http://x/"},
        RelativeCase{"https:x", "https://www.orvane.com/p/home/x"},
        RelativeCase{"mailto:a@b.c", "mailto:a@b.c"}));

TEST(UrlTest, DefaultPorts) {
  EXPECT_EQ(DefaultPortForScheme("http"), 80);
  EXPECT_EQ(DefaultPortForScheme("https"), 443);
  EXPECT_EQ(DefaultPortForScheme("ws"), 80);
  EXPECT_EQ(DefaultPortForScheme("wss"), 443);
  EXPECT_EQ(DefaultPortForScheme("ftp"), 21);
  EXPECT_EQ(DefaultPortForScheme("file"), std::nullopt);
  EXPECT_EQ(DefaultPortForScheme("HTTPS"), std::nullopt);
  EXPECT_TRUE(IsSpecialScheme("file"));
  EXPECT_FALSE(IsSpecialScheme("mailto"));
}

TEST(UrlTest, InternationalNamesParseConcurrently) {
  std::vector<std::string> hosts(4);
  {
    std::vector<std::jthread> threads;
    for (std::string& host : hosts) {
      threads.emplace_back([&host] {
        for (int i = 0; i < 200; ++i) {
          const std::optional<Url> url = Url::Parse("https://ü.例え.jp/");
          host = url ? url->hostname() : "failure";
          if (!url) return;
        }
      });
    }
  }
  for (const std::string& host : hosts) {
    EXPECT_EQ(host, "xn--tda.xn--r8jz45g.jp");
  }
}

}  // namespace
}  // namespace shellkit
