#include "shellkit/core/bridge_endpoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "shellkit/core/ipc.h"

namespace shellkit {
namespace {

constexpr char kRemotePage[] = "https://www.example.test/p/home?x=1";
constexpr char kLocalPage[] = "shellkit://localhost/index.html";

// Gives 0x00, 0x01, 0x02, ... so that keys are known in advance; each
// document gets the next bytes.
RandomSource CountingRandom() {
  auto next = std::make_shared<unsigned char>(0);
  return [next](std::span<unsigned char> out) -> std::expected<void, std::string> {
    for (unsigned char& byte : out) byte = (*next)++;
    return {};
  };
}

RandomSource FailingRandom() {
  return [](std::span<unsigned char>) -> std::expected<void, std::string> {
    return std::unexpected("no entropy");
  };
}

RawText Text(std::string value) { return {.state = FieldState::kPresent, .value = std::move(value)}; }
RawNumber Number(double value) { return {.state = FieldState::kPresent, .value = value}; }
constexpr RawText kAbsentText{};
const RawText kWrongTypeText{.state = FieldState::kWrongType, .value = {}};

std::string CallBody(std::string command = "plugin:app|version", Json args = Json::object()) {
  return Json{{"cmd", command}, {"args", args}}.dump();
}

std::string Nested(int depth) {
  std::string args(static_cast<std::size_t>(depth), '[');
  args += std::string(static_cast<std::size_t>(depth), ']');
  return R"({"cmd":"greet","args":)" + args + "}";
}

Json Refusal(std::uint64_t id, std::string_view text) {
  return Json{{"id", id}, {"ok", false}, {"error", std::string(text)}};
}

class BridgeEndpointTest : public ::testing::Test {
 protected:
  BridgeEndpointTest() : endpoint_("main", CountingRandom()) {}

  // A message of the current document's channel, to be spoilt by each case.
  RawBridgeMessage WellFormed(std::string href = kRemotePage) const {
    return {.is_object = true,
            .key = Text(endpoint_.document().key),
            .href = Text(std::move(href)),
            .id = Number(7),
            .body = Text(CallBody())};
  }

  BridgeEndpoint endpoint_;
};

TEST_F(BridgeEndpointTest, KeysComeFromTheRandomSourceAndChangeWithEachDocument) {
  std::expected<std::string, std::string> first = endpoint_.StartDocument(kRemotePage);
  ASSERT_TRUE(first.has_value()) << first.error();
  EXPECT_EQ(*first, "000102030405060708090a0b0c0d0e0f1011121314151617");
  EXPECT_EQ(endpoint_.document().origin, "https://www.example.test");
  std::expected<std::string, std::string> second = endpoint_.StartDocument(kRemotePage);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->size(), 48u);
  EXPECT_NE(*second, *first);
}

TEST_F(BridgeEndpointTest, WellFormedCallsAreAcceptedWithTheirCaller) {
  struct Case {
    const char* page;
    PageKind kind;
  };
  for (const Case& c : {Case{kRemotePage, PageKind::kRemote}, Case{kLocalPage, PageKind::kLocal}}) {
    SCOPED_TRACE(c.page);
    ASSERT_TRUE(endpoint_.StartDocument(c.page).has_value());
    RawBridgeMessage message = WellFormed(c.page);
    message.body = Text(CallBody("greet", {{"name", "Ada"}}));
    std::expected<AcceptedCall, std::string> call = endpoint_.Receive(message);
    ASSERT_TRUE(call.has_value()) << call.error();
    EXPECT_EQ(call->id, 7u);
    EXPECT_EQ(call->request.command, "greet");
    EXPECT_EQ(std::get<Json>(call->request.args), (Json{{"name", "Ada"}}));
    EXPECT_EQ(call->request.caller.window_label, "main");
    EXPECT_EQ(call->request.caller.kind, c.kind);
    EXPECT_EQ(call->request.caller.url, c.page);
  }
}

TEST_F(BridgeEndpointTest, RefusedMessagesGetTheirReplyText) {
  ASSERT_TRUE(endpoint_.StartDocument(kRemotePage).has_value());
  const std::string stale_key = endpoint_.document().key;
  ASSERT_TRUE(endpoint_.StartDocument(kRemotePage).has_value());
  const std::string key = endpoint_.document().key;
  std::string forged = key;
  forged.back() = forged.back() == '0' ? '1' : '0';

  struct Case {
    const char* name;
    std::function<void(RawBridgeMessage&)> spoil;
    Json reply;
  };
  const std::vector<Case> cases = {
      {"not an object", [](RawBridgeMessage& m) { m = RawBridgeMessage{}; },
       Refusal(0, kMalformedCallText)},
      {"no id", [](RawBridgeMessage& m) { m.id = {}; }, Refusal(0, kMalformedCallText)},
      {"id of another type",
       [](RawBridgeMessage& m) { m.id = {.state = FieldState::kWrongType, .value = 0}; },
       Refusal(0, kMalformedCallText)},
      {"id 0", [](RawBridgeMessage& m) { m.id = Number(0); }, Refusal(0, kMalformedCallText)},
      {"negative id", [](RawBridgeMessage& m) { m.id = Number(-3); },
       Refusal(0, kMalformedCallText)},
      {"fractional id", [](RawBridgeMessage& m) { m.id = Number(1.5); },
       Refusal(0, kMalformedCallText)},
      {"id past 2^53 - 1", [](RawBridgeMessage& m) { m.id = Number(9007199254740992.0); },
       Refusal(0, kMalformedCallText)},
      {"NaN id",
       [](RawBridgeMessage& m) { m.id = Number(std::numeric_limits<double>::quiet_NaN()); },
       Refusal(0, kMalformedCallText)},
      {"forged key", [&](RawBridgeMessage& m) { m.key = Text(forged); },
       Refusal(7, kForeignCallText)},
      {"stale key of the previous document", [&](RawBridgeMessage& m) { m.key = Text(stale_key); },
       Refusal(7, kForeignCallText)},
      {"key prefix", [&](RawBridgeMessage& m) { m.key = Text(key.substr(0, 47)); },
       Refusal(7, kForeignCallText)},
      {"no key", [](RawBridgeMessage& m) { m.key = kAbsentText; }, Refusal(7, kForeignCallText)},
      {"key of another type", [](RawBridgeMessage& m) { m.key = kWrongTypeText; },
       Refusal(7, kForeignCallText)},
      {"other origin",
       [](RawBridgeMessage& m) { m.href = Text("https://evil.example.test/p/home"); },
       Refusal(7, kPageChangedText)},
      {"other port",
       [](RawBridgeMessage& m) { m.href = Text("https://www.example.test:8443/p/home"); },
       Refusal(7, kPageChangedText)},
      {"plain http", [](RawBridgeMessage& m) { m.href = Text("http://www.example.test/p/home"); },
       Refusal(7, kPageChangedText)},
      {"no address", [](RawBridgeMessage& m) { m.href = kAbsentText; },
       Refusal(7, kPageChangedText)},
      {"address that does not parse", [](RawBridgeMessage& m) { m.href = Text("not a url"); },
       Refusal(7, kPageChangedText)},
      {"oversized body",
       [](RawBridgeMessage& m) {
         std::string body = CallBody("greet", {{"name", ""}});
         body.insert(body.size() - 3, std::string(kMaxIpcBodyBytes, 'a'));
         m.body = Text(std::move(body));
       },
       Refusal(7, "the command call is too large")},
      {"deeply nested body", [](RawBridgeMessage& m) { m.body = Text(Nested(kMaxIpcNesting + 1)); },
       Refusal(7, "the command call is nested too deeply")},
      {"no body", [](RawBridgeMessage& m) { m.body = kAbsentText; },
       Refusal(7, "the command call is not valid JSON")},
      {"body of another type", [](RawBridgeMessage& m) { m.body = kWrongTypeText; },
       Refusal(7, "the command call is not valid JSON")},
      {"body without a command", [](RawBridgeMessage& m) { m.body = Text(R"({"args":{}})"); },
       Refusal(7, "the command call names no command")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawBridgeMessage message = WellFormed();
    c.spoil(message);
    std::expected<AcceptedCall, std::string> call = endpoint_.Receive(message);
    ASSERT_FALSE(call.has_value());
    EXPECT_EQ(Json::parse(call.error()), c.reply);
  }
}

TEST_F(BridgeEndpointTest, NestingUpToTheLimitIsAccepted) {
  ASSERT_TRUE(endpoint_.StartDocument(kRemotePage).has_value());
  RawBridgeMessage message = WellFormed();
  // The call object itself is the first level.
  message.body = Text(Nested(kMaxIpcNesting - 1));
  EXPECT_TRUE(endpoint_.Receive(message).has_value());
}

TEST(BridgeEndpointKeyTest, AFailingRandomSourceLeavesTheDocumentWithoutKey) {
  BridgeEndpoint endpoint("main", FailingRandom());
  std::expected<std::string, std::string> key = endpoint.StartDocument(kRemotePage);
  ASSERT_FALSE(key.has_value());
  EXPECT_NE(key.error().find("no entropy"), std::string::npos) << key.error();
  // Not even an empty key opens the bridge.
  RawBridgeMessage message{.is_object = true,
                           .key = Text(""),
                           .href = Text(kRemotePage),
                           .id = Number(3),
                           .body = Text(CallBody())};
  std::expected<AcceptedCall, std::string> call = endpoint.Receive(message);
  ASSERT_FALSE(call.has_value());
  EXPECT_EQ(Json::parse(call.error()), Refusal(3, kForeignCallText));
}

TEST(BridgeEndpointKeyTest, TheSystemSourceGivesDifferentKeys) {
  BridgeEndpoint endpoint("main");
  std::expected<std::string, std::string> first = endpoint.StartDocument(kRemotePage);
  std::expected<std::string, std::string> second = endpoint.StartDocument(kRemotePage);
  ASSERT_TRUE(first.has_value() && second.has_value());
  EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(*first, *second);
}

TEST_F(BridgeEndpointTest, AClosedWindowRefusesEveryCall) {
  ASSERT_TRUE(endpoint_.StartDocument(kRemotePage).has_value());
  RawBridgeMessage message = WellFormed();
  endpoint_.Close();
  std::expected<AcceptedCall, std::string> call = endpoint_.Receive(message);
  ASSERT_FALSE(call.has_value());
  EXPECT_EQ(Json::parse(call.error()), Refusal(7, kWindowClosedText));
  EXPECT_FALSE(endpoint_.IsCurrentDocument(Text(kRemotePage)));
}

TEST_F(BridgeEndpointTest, ReadyNoticesCountOnlyForTheCurrentDocument) {
  ASSERT_TRUE(endpoint_.StartDocument(kRemotePage).has_value());
  EXPECT_TRUE(endpoint_.IsCurrentDocument(Text("https://www.example.test/other")));
  EXPECT_FALSE(endpoint_.IsCurrentDocument(Text(kLocalPage)));
  EXPECT_FALSE(endpoint_.IsCurrentDocument(kAbsentText));
  EXPECT_FALSE(endpoint_.IsCurrentDocument(kWrongTypeText));
}

TEST(BridgeEndpointReplyTest, RepliesCarryTheIdAndTheAnswer) {
  EXPECT_EQ(Json::parse(BridgeEndpoint::Reply(9, Json{{"a", 1}})),
            (Json{{"id", 9}, {"ok", true}, {"value", {{"a", 1}}}}));
  EXPECT_EQ(Json::parse(BridgeEndpoint::Reply(9, std::unexpected("no"))), Refusal(9, "no"));
}

TEST(ConstantTimeEqualsTest, ComparesWholeTexts) {
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  for (const Case& c : {Case{"", "", true}, Case{"abc", "abc", true}, Case{"abc", "abd", false},
                        Case{"abc", "ab", false}, Case{"", "a", false},
                        Case{std::string_view("a\0b", 3), std::string_view("a\0c", 3), false}}) {
    EXPECT_EQ(ConstantTimeEquals(c.a, c.b), c.equal) << c.a << " / " << c.b;
  }
}

TEST(DocumentKeyScriptTest, HandsTheKeyOverAsAStringLiteral) {
  EXPECT_EQ(DocumentKeyScript("00ff"),
            "globalThis.__shellkitKey = \"00ff\"; if (globalThis.__shellkitForward) "
            "globalThis.__shellkitForward();");
}

}  // namespace
}  // namespace shellkit
