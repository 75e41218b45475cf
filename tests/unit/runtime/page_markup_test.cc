// The texts the core writes for pages: error pages, event delivery, the
// channel script and local addresses.
#include <gtest/gtest.h>

#include "shellkit/core/error_page.h"
#include "shellkit/core/js_sources.h"
#include "shellkit/core/local_origin.h"
#include "shellkit/core/page_events.h"

namespace shellkit {
namespace {

TEST(ErrorPageTest, EveryTextIsEscaped) {
  std::string html = ErrorPageHtml({.heading = "<b>x</b>",
                                    .reason = "a & b \"c\" 'd'\x01",
                                    .address = "https://e.test/?q=\"><script>"});
  EXPECT_NE(html.find("<h1>&lt;b&gt;x&lt;/b&gt;</h1>"), std::string::npos) << html;
  EXPECT_NE(html.find("<p>a &amp; b &quot;c&quot; &#39;d&#39;&#x1;</p>"), std::string::npos) << html;
  EXPECT_NE(html.find("href=\"https://e.test/?q=&quot;&gt;&lt;script&gt;\""), std::string::npos)
      << html;
  EXPECT_EQ(html.find("<script>"), std::string::npos);
}

TEST(EscapeMarkupTest, LeavesOrdinaryTextAlone) {
  EXPECT_EQ(EscapeMarkup("页面 line\nnext\ttab"), "页面 line\nnext\ttab");
}

// Every delivery names the document it is for, by its bridge key, which
// the shell's own script in the page compares with its document's.
TEST(EventDeliveryScriptTest, KeyNameAndPayloadTravelAsStringLiterals) {
  EXPECT_EQ(EventDeliveryScript("0a1b", "shellkit://drag-drop", Json{{"paths", {"/tmp/a\"b"}}}),
            "globalThis.__shellkitDeliver && globalThis.__shellkitDeliver(\"0a1b\", "
            "\"shellkit://drag-drop\", \"{\\\"paths\\\":[\\\"/tmp/a\\\\\\\"b\\\"]}\");");
  // A name that tries to close the literal stays inside it.
  std::string script = EventDeliveryScript("k", "x\");alert(1);(\"", Json::object());
  EXPECT_NE(script.find("\"x\\\");alert(1);(\\\"\""), std::string::npos) << script;
}

TEST(ChannelScriptTest, CallsTheNeutralPartWithTheEnginesPrimitives) {
  std::string script = js::ChannelScript("(function () { return null; }) // post");
  EXPECT_TRUE(script.starts_with("(" + std::string(js::kChannelScript)));
  EXPECT_NE(script.find("\n)(((function () { return null; }) // post\n)());"), std::string::npos)
      << script;
}

TEST(LocalOriginTest, AddressesAndOrigins) {
  EXPECT_EQ(LocalPageAddress("index.html"), "shellkit://localhost/index.html");
  EXPECT_EQ(LocalPageAddress("/a/b.html"), "shellkit://localhost/a/b.html");
  struct Case {
    const char* href;
    const char* origin;
    bool local;
  };
  for (const Case& c : {Case{"shellkit://localhost/index.html", "shellkit://localhost", true},
                        Case{"shellkit://localhost:1/index.html", "shellkit://localhost:1", false},
                        Case{"shellkit://other/index.html", "shellkit://other", false},
                        Case{"https://www.example.test:8443/p", "https://www.example.test:8443", false},
                        Case{"https://www.example.test:443/p", "https://www.example.test", false},
                        Case{"not a url", "", false}}) {
    EXPECT_EQ(OriginOf(c.href), c.origin) << c.href;
    EXPECT_EQ(IsLocalOrigin(OriginOf(c.href)), c.local) << c.href;
  }
}

}  // namespace
}  // namespace shellkit
