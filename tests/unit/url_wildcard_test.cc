#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "shellkit/url/wildcard.h"

namespace shellkit {
namespace {

// Opener scope entries against addresses a page may ask to open.
struct ScopeCase {
  std::string text;
  bool mailto;
  bool tel;
  bool http;
  bool https;
};

void PrintTo(const ScopeCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class OpenerScopeTest : public testing::TestWithParam<ScopeCase> {};

TEST_P(OpenerScopeTest, Matches) {
  const ScopeCase& c = GetParam();
  EXPECT_EQ(WildcardMatch("mailto:*", c.text), c.mailto) << c.text;
  EXPECT_EQ(WildcardMatch("tel:*", c.text), c.tel) << c.text;
  EXPECT_EQ(WildcardMatch("http://*", c.text), c.http) << c.text;
  EXPECT_EQ(WildcardMatch("https://*", c.text), c.https) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenerScopeTest,
    testing::Values(
        ScopeCase{"http://example.com/", false, false, true, false},
        ScopeCase{"https://help.orvane.com/a/b?c=d#e", false, false, false,
                  true},
        ScopeCase{"https://", false, false, false, true},
        ScopeCase{"https:example.com", false, false, false, false},
        ScopeCase{"mailto:support@orvane.com", true, false, false, false},
        ScopeCase{"mailto:", true, false, false, false},
        ScopeCase{"tel:+86-10-1234", false, true, false, false},
        ScopeCase{"file:///etc/passwd", false, false, false, false},
        ScopeCase{"javascript:alert(1)", false, false, false, false},
        ScopeCase{"data:text/html,<b>x</b>", false, false, false, false},
        ScopeCase{"orvane://open/x", false, false, false, false},
        ScopeCase{"ftp://example.com/", false, false, false, false},
        ScopeCase{"HTTPS://x", false, false, false, false},
        ScopeCase{"Mailto:a@b.c", false, false, false, false},
        ScopeCase{" https://x", false, false, false, false},
        ScopeCase{"", false, false, false, false}));

struct WildcardCase {
  std::string pattern;
  std::string text;
  bool matches;
};

void PrintTo(const WildcardCase& c, std::ostream* os) {
  *os << '"' << c.pattern << "\" vs ";
  if (c.text.size() > 40) {
    *os << c.text.size() << " characters ending in " << c.text.back();
  } else {
    *os << '"' << c.text << '"';
  }
}

class WildcardMatchTest : public testing::TestWithParam<WildcardCase> {};

TEST_P(WildcardMatchTest, Matches) {
  const WildcardCase& c = GetParam();
  EXPECT_EQ(WildcardMatch(c.pattern, c.text), c.matches)
      << '"' << c.pattern << "\" vs \"" << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Table, WildcardMatchTest,
    testing::Values(
        WildcardCase{"", "", true}, WildcardCase{"", "a", false},
        WildcardCase{"*", "", true}, WildcardCase{"**", "a/b", true},
        WildcardCase{"a", "a", true}, WildcardCase{"a", "A", false},
        WildcardCase{"a", "ab", false}, WildcardCase{"ab", "a", false},
        WildcardCase{"a*", "a", true}, WildcardCase{"*a", "bba", true},
        WildcardCase{"*a", "ab", false},
        WildcardCase{"a*b*c", "a/x/b/y/c", true},
        WildcardCase{"a*b*c", "acb", false},
        WildcardCase{"a*b*c", "abcbc", true},
        WildcardCase{"*.orvane.com", "a.b.orvane.com", true},
        WildcardCase{"*.orvane.com", "evilorvane.com", false},
        WildcardCase{"*.orvane.com", "orvane.com", false},
        // "?" and other glob characters are literal.
        WildcardCase{"a?", "ab", false}, WildcardCase{"a?", "a?", true},
        WildcardCase{"[ab]", "a", false},
        // Many stars against a long non-matching text stay polynomial.
        WildcardCase{"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b",
                     std::string(5000, 'a'), false},
        WildcardCase{"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b",
                     std::string(5000, 'a') + "b", true}));

}  // namespace
}  // namespace shellkit
