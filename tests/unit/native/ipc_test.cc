#include "shellkit/core/ipc.h"

#include <gtest/gtest.h>

namespace shellkit {
namespace {

TEST(IpcTest, ReadsCallsWithJsonOrRawArguments) {
  std::expected<IpcCall, std::string> call =
      ParseIpcCall(R"({"id":7,"cmd":"greet","args":{"name":"A"},"options":null})");
  ASSERT_TRUE(call) << call.error();
  EXPECT_EQ(call->id, 7u);
  EXPECT_EQ(call->command, "greet");
  EXPECT_EQ(std::get<Json>(call->args), (Json{{"name", "A"}}));

  std::expected<IpcCall, std::string> raw = ParseIpcCall(R"({"id":1,"cmd":"x","raw":[0,255,7]})");
  ASSERT_TRUE(raw);
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(raw->args),
            (std::vector<std::uint8_t>{0, 255, 7}));

  std::expected<IpcCall, std::string> bare = ParseIpcCall(R"({"id":2,"cmd":"x"})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(std::get<Json>(bare->args), Json::object());
}

TEST(IpcTest, RefusesMalformedCalls) {
  std::string deep = R"({"id":3,"cmd":"x","args":)" + std::string(200, '[') +
                     std::string(200, ']') + "}";
  std::string huge = R"({"id":4,"cmd":"x","args":")" + std::string(kMaxIpcBodyBytes, 'a') + "\"}";
  for (const std::string& body :
       {std::string(""), std::string("null"), std::string("[]"), std::string("{"),
        std::string(R"({"cmd":"x"})"), std::string(R"({"id":0,"cmd":"x"})"),
        std::string(R"({"id":-1,"cmd":"x"})"), std::string(R"({"id":"1","cmd":"x"})"),
        std::string(R"({"id":1})"), std::string(R"({"id":1,"cmd":5})"),
        std::string(R"({"id":1,"cmd":"x","raw":[256]})"),
        std::string(R"({"id":1,"cmd":"x","raw":"abc"})"), deep, huge}) {
    EXPECT_FALSE(ParseIpcCall(body)) << body.substr(0, 60);
  }
  EXPECT_EQ(PeekIpcId(deep), 0u);
  EXPECT_EQ(PeekIpcId(R"({"id":9,"cmd":5})"), 9u);
}

TEST(IpcTest, EncodesRepliesAndRejections) {
  EXPECT_EQ(Json::parse(EncodeIpcReply(5, Json("hi"))),
            (Json{{"id", 5}, {"ok", true}, {"value", "hi"}}));
  EXPECT_EQ(Json::parse(EncodeIpcReply(6, std::unexpected(std::string("no")))),
            (Json{{"id", 6}, {"ok", false}, {"error", "no"}}));
  // Invalid UTF-8 in a reply must not throw.
  EXPECT_NO_THROW(EncodeIpcReply(1, Json(std::string("\xff"))));
}

}  // namespace
}  // namespace shellkit
