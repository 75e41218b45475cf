#include "shellkit/core/ipc.h"

#include <gtest/gtest.h>

namespace shellkit {
namespace {

TEST(IpcTest, ReadsCallsWithJsonOrRawArguments) {
  std::expected<IpcCall, std::string> call =
      ParseIpcCall(R"({"cmd":"greet","args":{"name":"A"},"options":null})");
  ASSERT_TRUE(call) << call.error();
  EXPECT_EQ(call->command, "greet");
  EXPECT_EQ(std::get<Json>(call->args), (Json{{"name", "A"}}));

  std::expected<IpcCall, std::string> raw = ParseIpcCall(R"({"cmd":"x","raw":[0,255,7]})");
  ASSERT_TRUE(raw);
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(raw->args),
            (std::vector<std::uint8_t>{0, 255, 7}));

  std::expected<IpcCall, std::string> bare = ParseIpcCall(R"({"cmd":"x"})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(std::get<Json>(bare->args), Json::object());
}

TEST(IpcTest, RefusesMalformedCalls) {
  std::string deep = R"({"cmd":"x","args":)" + std::string(200, '[') +
                     std::string(200, ']') + "}";
  std::string huge = R"({"cmd":"x","args":")" + std::string(kMaxIpcBodyBytes, 'a') + "\"}";
  for (const std::string& body :
       {std::string(""), std::string("null"), std::string("[]"), std::string("{"),
        std::string(R"({"args":{}})"), std::string(R"({"cmd":5})"),
        std::string(R"({"cmd":null})"), std::string(R"({"cmd":"x","raw":[256]})"),
        std::string(R"({"cmd":"x","raw":[-1]})"), std::string(R"({"cmd":"x","raw":"abc"})"),
        deep, huge}) {
    EXPECT_FALSE(ParseIpcCall(body)) << body.substr(0, 60);
  }
}

TEST(IpcTest, EncodesRepliesAndRejections) {
  EXPECT_EQ(Json::parse(EncodeIpcReply(5, Json("hi"))),
            (Json{{"id", 5}, {"ok", true}, {"value", "hi"}}));
  EXPECT_EQ(Json::parse(EncodeIpcReply(6, std::unexpected(std::string("no")))),
            (Json{{"id", 6}, {"ok", false}, {"error", "no"}}));
  // Invalid UTF-8 in a reply must not throw, and the text stays JSON.
  EXPECT_NO_THROW(EncodeIpcReply(1, Json(std::string("\xff"))));
  EXPECT_EQ(Json::parse(EncodeIpcReply(kMaxIpcId, std::unexpected(std::string("bad \xff \"q\"")))),
            (Json{{"id", kMaxIpcId}, {"ok", false}, {"error", "bad \xef\xbf\xbd \"q\""}}));
  EXPECT_EQ(Json::parse(EncodeIpcReply(2, Json{{"a", {1, nullptr}}})),
            (Json{{"id", 2}, {"ok", true}, {"value", {{"a", {1, nullptr}}}}}));
}

}  // namespace
}  // namespace shellkit
