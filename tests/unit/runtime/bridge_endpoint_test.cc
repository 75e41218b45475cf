/*
 * Checks BridgeEndpoint by itself, with neither a window nor a runtime, along with the small
 * functions around it. A test starts a document, which yields a key, and builds a channel message
 * from that key, a page address, an id and a JSON body. Receive turns the message into an
 * AcceptedCall or into the finished JSON text of a refusal, which the tests compare with Refusal.
 * StartDocument has to come before WellFormed, which copies the current key; a later StartDocument
 * makes messages with the earlier key invalid.
 */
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
  // The counter is shared, so copies of the returned function go on with one sequence. It wraps
  // from 255 to 0; at 24 bytes a key the same key would come back only after 32 documents, far
  // more than a test here starts.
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
constexpr RawText kAbsentText{};
const RawText kWrongTypeText{.state = FieldState::kWrongType, .value = {}};

// The fields of one channel message, to be spoilt one at a time.
struct Fields {
  std::string key;
  std::string href;
  // A text and not a number, so that cases can send ids such as "1e3" or "07" which a number could
  // not hold.
  std::string id;
  std::string body;

  RawBridgeMessage Message() const { return Text(BridgeMessageText(key, href, id, body)); }
};

std::string CallBody(std::string command = "plugin:app|version", Json args = Json::object()) {
  return Json{{"cmd", command}, {"args", args}}.dump();
}

// Nested(3) gives [[[]]] as the arguments. The call object around it counts as a level too, so
// Nested(kMaxIpcNesting - 1) sits right at the limit and Nested(kMaxIpcNesting + 1) lies two
// levels above it.
std::string Nested(int depth) {
  std::string args(static_cast<std::size_t>(depth), '[');
  args += std::string(static_cast<std::size_t>(depth), ']');
  return R"({"cmd":"greet","args":)" + args + "}";
}

// The whole reply expected for a refused call. Use id 0 where the message gave no usable id.
Json Refusal(std::uint64_t id, std::string_view text) {
  return Json{{"id", id}, {"ok", false}, {"error", std::string(text)}};
}

// Each test gets a fresh endpoint whose counting source starts at 0, so the keys do not depend on
// which tests ran before.
class BridgeEndpointTest : public ::testing::Test {
 protected:
  BridgeEndpointTest() : endpoint_("main", CountingRandom()) {}

  // A message of the current document's channel, to be spoilt by each case.
  Fields WellFormed(std::string href = kRemotePage) const {
    return {.key = endpoint_.document().key, .href = std::move(href), .id = "7", .body = CallBody()};
  }

  BridgeEndpoint endpoint_;
};

TEST_F(BridgeEndpointTest, KeysComeFromTheRandomSourceAndChangeWithEachDocument) {
  std::expected<std::string, std::string> first = endpoint_.StartDocument(kRemotePage);
  ASSERT_TRUE(first.has_value()) << first.error();
  // The bytes 0 to 23 in lower-case hex, two digits each, which gives the 48 digits checked below.
  // The second document goes on with 0x18.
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
    Fields message = WellFormed(c.page);
    message.body = CallBody("greet", {{"name", "Ada"}});
    std::expected<AcceptedCall, std::string> call = endpoint_.Receive(message.Message());
    ASSERT_TRUE(call.has_value()) << call.error();
    EXPECT_EQ(call->id, 7u);
    EXPECT_EQ(call->request.command, "greet");
    // std::get throws if the arguments are held as another type, so this line also checks that
    // they arrived as JSON.
    EXPECT_EQ(std::get<Json>(call->request.args), (Json{{"name", "Ada"}}));
    EXPECT_EQ(call->request.caller.window_label, "main");
    EXPECT_EQ(call->request.caller.kind, c.kind);
    // The caller's address is kept whole, with path and query, although the document's origin
    // leaves them out.
    EXPECT_EQ(call->request.caller.url, c.page);
  }
}

TEST_F(BridgeEndpointTest, RefusedMessagesGetTheirReplyText) {
  ASSERT_TRUE(endpoint_.StartDocument(kRemotePage).has_value());
  const std::string stale_key = endpoint_.document().key;
  ASSERT_TRUE(endpoint_.StartDocument(kRemotePage).has_value());
  const std::string key = endpoint_.document().key;
  std::string forged = key;
  // Differs from the real key in the last digit alone, so a comparison that stops early would let
  // it through. The second key ends with the byte 0x2f, so its final f becomes 0.
  forged.back() = forged.back() == '0' ? '1' : '0';

  struct Case {
    const char* name;
    // Changes one field of a message that is otherwise well formed, so the refusal can be put down
    // to that field.
    std::function<void(Fields&)> spoil;
    Json reply;
  };
  const std::vector<Case> cases = {
      {"forged key", [&](Fields& m) { m.key = forged; }, Refusal(7, kForeignCallText)},
      {"stale key of the previous document", [&](Fields& m) { m.key = stale_key; },
       Refusal(7, kForeignCallText)},
      {"key prefix", [&](Fields& m) { m.key = key.substr(0, 47); }, Refusal(7, kForeignCallText)},
      {"no key", [](Fields& m) { m.key.clear(); }, Refusal(7, kForeignCallText)},
      {"other origin", [](Fields& m) { m.href = "https://evil.example.test/p/home"; },
       Refusal(7, kPageChangedText)},
      {"other port", [](Fields& m) { m.href = "https://www.example.test:8443/p/home"; },
       Refusal(7, kPageChangedText)},
      {"plain http", [](Fields& m) { m.href = "http://www.example.test/p/home"; },
       Refusal(7, kPageChangedText)},
      {"no address", [](Fields& m) { m.href.clear(); }, Refusal(7, kPageChangedText)},
      {"address that does not parse", [](Fields& m) { m.href = "not a url"; },
       Refusal(7, kPageChangedText)},
      {"oversized body",
       [](Fields& m) {
         m.body = CallBody("greet", {{"name", ""}});
         // The filler goes in three characters before the end, inside a quoted text, so the body
         // stays valid JSON and is refused for its size and not for its syntax.
         m.body.insert(m.body.size() - 3, std::string(kMaxIpcBodyBytes, 'a'));
       },
       Refusal(7, "the command call is too large")},
      {"deeply nested body", [](Fields& m) { m.body = Nested(kMaxIpcNesting + 1); },
       Refusal(7, "the command call is nested too deeply")},
      {"no body", [](Fields& m) { m.body.clear(); }, Refusal(7, "the command call is not valid JSON")},
      {"body without a command", [](Fields& m) { m.body = R"({"args":{}})"; },
       Refusal(7, "the command call names no command")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fields message = WellFormed();
    c.spoil(message);
    std::expected<AcceptedCall, std::string> call = endpoint_.Receive(message.Message());
    ASSERT_FALSE(call.has_value());
    // The error is the complete reply, ready to be sent, and not a bare message. It is parsed
    // before comparing, so the order of its keys does not matter.
    EXPECT_EQ(Json::parse(call.error()), c.reply);
  }
  // A refused address does not stay behind for the next call.
  EXPECT_TRUE(endpoint_.Receive(WellFormed().Message()).has_value());
}

TEST_F(BridgeEndpointTest, MessagesThatAreNotTheChannelsTextAreMalformed) {
  ASSERT_TRUE(endpoint_.StartDocument(kRemotePage).has_value());
  const Fields good = WellFormed();
  // In the last case the address stands where the id belongs and so cannot be read as one. None of
  // these messages yields a usable id, hence the replies under id 0.
  const std::vector<std::pair<const char*, RawBridgeMessage>> cases = {
      {"absent", kAbsentText},
      {"not a text", kWrongTypeText},
      {"empty", Text("")},
      {"three fields", Text(good.key + "\n" + good.href + "\n7")},
      {"fields out of order", Text(BridgeMessageText(good.key, "7", good.href, good.body))},
  };
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    std::expected<AcceptedCall, std::string> call = endpoint_.Receive(message);
    ASSERT_FALSE(call.has_value());
    EXPECT_EQ(Json::parse(call.error()), Refusal(0, kMalformedCallText));
  }
}

// Only the decimal ids the channel writes are call ids; anything else gets
// the malformed-call reply under id 0.
TEST(CallIdTest, AcceptsOnlyPlainDecimalWholeNumbersFromOneTo2To53Less1) {
  // A 0 in the second column means that the text is no call id, which works because no valid call
  // has the id 0. The highest id is 9007199254740991, one less than 2 to the 53rd.
  // 18446744073709551616 is 2 to the 64th, one more than the result type can hold, and must be
  // refused too.
  const std::vector<std::pair<std::string, std::uint64_t>> cases = {
      {"1", 1},
      {"7", 7},
      {"10", 10},
      {"4242", 4242},
      {"9007199254740991", kMaxIpcId},
      {"0", 0},
      {"00", 0},
      {"01", 0},
      {"007", 0},
      {"9007199254740992", 0},
      {"18446744073709551616", 0},
      {"99999999999999999999", 0},
      {"1e3", 0},
      {"1E3", 0},
      {"0x10", 0},
      {"0X10", 0},
      {"0b1", 0},
      {"0o7", 0},
      {"+5", 0},
      {"-3", 0},
      {"1.5", 0},
      {"2.0", 0},
      {"1.", 0},
      {".5", 0},
      {" 5", 0},
      {"5 ", 0},
      {"5\t", 0},
      {"1_000", 0},
      {"١٢", 0},
      {"Infinity", 0},
      {"NaN", 0},
      {"", 0},
  };
  for (const auto& [text, id] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseCallId(text), id);
  }
}

TEST_F(BridgeEndpointTest, TheEndpointTakesOnlyTheChannelsIds) {
  ASSERT_TRUE(endpoint_.StartDocument(kRemotePage).has_value());
  for (const char* id : {"1e3", "0x10", "+7", "07", "7.0", "-7", "9007199254740992"}) {
    SCOPED_TRACE(id);
    // Key, address and body stay valid, so the id alone causes the refusal, and the reply must not
    // repeat the bad id.
    Fields message = WellFormed();
    message.id = id;
    std::expected<AcceptedCall, std::string> call = endpoint_.Receive(message.Message());
    ASSERT_FALSE(call.has_value());
    EXPECT_EQ(Json::parse(call.error()), Refusal(0, kMalformedCallText));
  }
}

TEST_F(BridgeEndpointTest, NestingUpToTheLimitIsAccepted) {
  ASSERT_TRUE(endpoint_.StartDocument(kRemotePage).has_value());
  Fields message = WellFormed();
  // The call object itself is the first level.
  message.body = Nested(kMaxIpcNesting - 1);
  // The arguments here are an array, which shows that the endpoint does not insist on an object.
  EXPECT_TRUE(endpoint_.Receive(message.Message()).has_value());
}

TEST(BridgeEndpointKeyTest, AFailingRandomSourceLeavesTheDocumentWithoutKey) {
  BridgeEndpoint endpoint("main", FailingRandom());
  std::expected<std::string, std::string> key = endpoint.StartDocument(kRemotePage);
  ASSERT_FALSE(key.has_value());
  EXPECT_NE(key.error().find("no entropy"), std::string::npos) << key.error();
  // Not even an empty key opens the bridge.
  Fields message{.key = "", .href = kRemotePage, .id = "3", .body = CallBody()};
  // ConstantTimeEquals finds two empty texts equal, so comparing keys would not be enough to
  // refuse this message; a document without a key has to be refused as such. The id can still be
  // read, so the reply carries 3.
  std::expected<AcceptedCall, std::string> call = endpoint.Receive(message.Message());
  ASSERT_FALSE(call.has_value());
  EXPECT_EQ(Json::parse(call.error()), Refusal(3, kForeignCallText));
}

TEST(BridgeEndpointKeyTest, TheSystemSourceGivesDifferentKeys) {
  BridgeEndpoint endpoint("main");
  std::expected<std::string, std::string> first = endpoint.StartDocument(kRemotePage);
  std::expected<std::string, std::string> second = endpoint.StartDocument(kRemotePage);
  ASSERT_TRUE(first.has_value() && second.has_value());
  // Nothing but lower-case hex digits, as with the counting source. The values themselves cannot
  // be known here, so the test can only check the alphabet and that two keys differ.
  EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(*first, *second);
}

TEST_F(BridgeEndpointTest, AClosedWindowRefusesEveryCall) {
  ASSERT_TRUE(endpoint_.StartDocument(kRemotePage).has_value());
  // Built before Close, so it carries the right key and address and can be refused for the closed
  // window alone.
  Fields message = WellFormed();
  endpoint_.Close();
  std::expected<AcceptedCall, std::string> call = endpoint_.Receive(message.Message());
  ASSERT_FALSE(call.has_value());
  EXPECT_EQ(Json::parse(call.error()), Refusal(7, kWindowClosedText));
  EXPECT_FALSE(endpoint_.IsCurrentDocument(Text(kRemotePage)));
}

TEST_F(BridgeEndpointTest, ReadyNoticesCountOnlyForTheCurrentDocument) {
  ASSERT_TRUE(endpoint_.StartDocument(kRemotePage).has_value());
  // Another path of the same origin counts as the current document, so the comparison is by origin
  // and not by the full address.
  EXPECT_TRUE(endpoint_.IsCurrentDocument(Text("https://www.example.test/other")));
  EXPECT_FALSE(endpoint_.IsCurrentDocument(Text(kLocalPage)));
  EXPECT_FALSE(endpoint_.IsCurrentDocument(kAbsentText));
  EXPECT_FALSE(endpoint_.IsCurrentDocument(kWrongTypeText));
}

TEST(BridgeEndpointReplyTest, RepliesCarryTheIdAndTheAnswer) {
  // Reply is called without an endpoint, so it depends on no document. A value gives ok true with
  // "value", an unexpected text gives ok false with "error".
  EXPECT_EQ(Json::parse(BridgeEndpoint::Reply(9, Json{{"a", 1}})),
            (Json{{"id", 9}, {"ok", true}, {"value", {{"a", 1}}}}));
  EXPECT_EQ(Json::parse(BridgeEndpoint::Reply(9, std::unexpected("no"))), Refusal(9, "no"));
}

TEST(ConstantTimeEqualsTest, ComparesWholeTexts) {
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  // The last pair differs after a zero byte and is given with its length of 3. A comparison that
  // stopped at the zero byte would wrongly call the two equal.
  for (const Case& c : {Case{"", "", true}, Case{"abc", "abc", true}, Case{"abc", "abd", false},
                        Case{"abc", "ab", false}, Case{"", "a", false},
                        Case{std::string_view("a\0b", 3), std::string_view("a\0c", 3), false}}) {
    EXPECT_EQ(ConstantTimeEquals(c.a, c.b), c.equal) << c.a << " / " << c.b;
  }
}

TEST(DocumentKeyScriptTest, HandsTheKeyOverAsAStringLiteral) {
  // The key is set before the forward function is called, so that function finds it there. The
  // check lets the script also run where the function is not defined yet.
  EXPECT_EQ(DocumentKeyScript("00ff"),
            "globalThis.__shellkitKey = \"00ff\"; if (globalThis.__shellkitForward) "
            "globalThis.__shellkitForward();");
}

// Calls on their way (accepted and not answered yet) are capped per
// document, in number and in the bytes their messages hold: past the cap a
// call is refused unread with a text naming the limit, and every answer
// makes room again. Another document starts with room of its own.
TEST_F(BridgeEndpointTest, CallsOnTheirWayAreCappedPerDocument) {
  struct Case {
    const char* what;
    std::size_t name_bytes;
    std::size_t sent;
    std::size_t accepted;
    std::string_view limit;
  };
  // Small calls reach the limit of 64 first, so 36 of 100 are refused. Calls of 1 MiB stop at 31
  // and not 32, because key, address and JSON around the name count as well. For 8 MB, 33,554,432
  // / 8,000,000 is about 4.2, so 4 fit.
  const Case kCases[] = {
      {"small calls", 1, 100, 64, "64 command calls"},
      {"calls of 1 MiB", std::size_t{1} << 20, 40, 31, "32 MiB"},
      {"calls of 8 MB", 8'000'000, 10, 4, "32 MiB"},
  };
  for (const Case& c : kCases) {
    ASSERT_TRUE(endpoint_.StartDocument(kRemotePage).has_value());
    Fields message = WellFormed();
    message.body = CallBody("greet", {{"name", std::string(c.name_bytes, 'x')}});
    // An accepted call takes up room for as long as its AcceptedCall lives, so the calls must be
    // kept here to reach the cap. Moving one into the list must not give its room back.
    std::vector<AcceptedCall> on_their_way;
    for (std::size_t i = 1; i <= c.sent; ++i) {
      message.id = std::to_string(i);
      std::expected<AcceptedCall, std::string> call = endpoint_.Receive(message.Message());
      if (call) {
        on_their_way.push_back(std::move(*call));
        continue;
      }
      Json refusal = Json::parse(call.error());
      // Even a call refused for want of room is answered under its own id.
      EXPECT_EQ(refusal["id"], i) << c.what;
      EXPECT_NE(refusal["error"].get<std::string>().find(c.limit), std::string::npos)
          << c.what << ": " << refusal["error"];
    }
    EXPECT_EQ(on_their_way.size(), c.accepted) << c.what;

    // A new document is not held up by the calls of the one before.
    std::vector<AcceptedCall> earlier = std::move(on_their_way);
    // The calls of the earlier document are still alive at this point, so the new document is
    // started while the old one is at its cap.
    ASSERT_TRUE(endpoint_.StartDocument(kRemotePage).has_value());
    message.key = endpoint_.document().key;
    message.id = "1";
    // The accepted call is a temporary that ends with this statement, so its room is free again
    // and c.accepted calls fit below.
    EXPECT_TRUE(endpoint_.Receive(message.Message()).has_value()) << c.what;
    earlier.clear();

    // Answered calls make room again.
    for (std::size_t i = 1; i <= c.accepted; ++i) {
      message.id = std::to_string(i);
      std::expected<AcceptedCall, std::string> call = endpoint_.Receive(message.Message());
      ASSERT_TRUE(call.has_value()) << c.what << " " << i;
      on_their_way.push_back(std::move(*call));
    }
    message.id = "999";
    // At the cap the extra call is refused. Dropping one held call then frees enough room for the
    // same message to be accepted.
    EXPECT_FALSE(endpoint_.Receive(message.Message()).has_value()) << c.what;
    on_their_way.pop_back();
    EXPECT_TRUE(endpoint_.Receive(message.Message()).has_value()) << c.what;
  }
}

}  // namespace
}  // namespace shellkit
