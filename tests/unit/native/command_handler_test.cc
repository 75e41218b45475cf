#include "native/src/lib/command_handler.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using shellkit::InvokeRequest;
using shellkit::Json;
using shellkit::Responder;

struct Answer {
  bool handled = false;
  std::optional<Responder::Reply> reply;
};

Answer Call(std::string command, shellkit::InvokeArgs args) {
  Answer answer;
  InvokeRequest request{std::move(command), std::move(args), {}};
  Responder responder([&](Responder::Reply reply) { answer.reply = std::move(reply); });
  answer.handled = HandleCommand(request, responder);
  return answer;
}

TEST(GreetTest, RepliesWithTheNameExactlyAsReceived) {
  for (std::string name : {"Ann", "", "  two blanks  ", "<b>bold</b>", "澄岳", "a\"b\\c"}) {
    Answer answer = Call("greet", Json{{"name", name}});
    ASSERT_TRUE(answer.handled);
    ASSERT_TRUE(answer.reply && answer.reply->has_value()) << name;
    EXPECT_EQ(**answer.reply, "Hello, " + name + "! You've been greeted from the native side!");
  }
}

TEST(GreetTest, RejectsArgumentsWithoutATextName) {
  const std::vector<std::pair<shellkit::InvokeArgs, std::string>> cases = {
      {Json::object(), "missing required key name"},
      {Json{{"other", "x"}}, "missing required key name"},
      {Json::array({"name"}), "missing required key name"},
      {Json{{"name", 42}}, "found number"},
      {Json{{"name", nullptr}}, "found null"},
      {Json{{"name", Json::array()}}, "found array"},
      {std::vector<std::uint8_t>{'A', 'n', 'n'}, "raw bytes"},
  };
  for (const auto& [args, cause] : cases) {
    Answer answer = Call("greet", args);
    ASSERT_TRUE(answer.handled);
    ASSERT_TRUE(answer.reply && !answer.reply->has_value());
    const std::string& error = answer.reply->error();
    EXPECT_NE(error.find("`name`"), std::string::npos) << error;
    EXPECT_NE(error.find("`greet`"), std::string::npos) << error;
    EXPECT_NE(error.find(cause), std::string::npos) << error;
  }
}

TEST(GreetTest, OtherCommandsAreNotHandledAndGetNoAnswer) {
  for (std::string command : {"Greet", "greet ", "hello", "plugin:app|name", ""}) {
    Answer answer = Call(command, Json{{"name", "x"}});
    EXPECT_FALSE(answer.handled) << command;
    // The responder was dropped unanswered by the handler's caller here, so
    // the only reply is the one its destructor sends.
    ASSERT_TRUE(answer.reply.has_value());
    EXPECT_FALSE(answer.reply->has_value());
  }
}

}  // namespace
}  // namespace orvane
