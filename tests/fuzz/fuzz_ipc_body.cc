// Any bytes as the body of a command call: either a call that is well formed
// (a command name, arguments no deeper than the limit, and reading it again
// from its own encoding gives the same call) or a refusal that says why; the
// reply to any call encodes as JSON.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shellkit/core/ipc.h"
#include "tests/fuzz/fuzz_checks.h"

namespace shellkit::fuzz {
namespace {

int Depth(const Json& value) {
  int deepest = 0;
  if (value.is_structured()) {
    for (const Json& child : value) deepest = std::max(deepest, Depth(child));
    return deepest + 1;
  }
  return 0;
}

void CheckReplyEncodes(const Responder::Reply& reply) {
  std::string encoded = EncodeIpcReply(kMaxIpcId, reply);
  Check(IsValidUtf8(encoded), "a reply is valid UTF-8", encoded);
  Json parsed = Json::parse(encoded, nullptr, /*allow_exceptions=*/false);
  Check(!parsed.is_discarded(), "a reply is JSON", encoded);
  Check(parsed["id"] == kMaxIpcId, "a reply carries its id", encoded);
}

}  // namespace
}  // namespace shellkit::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace shellkit;
  using namespace shellkit::fuzz;
  std::string_view body(reinterpret_cast<const char*>(data), size);
  std::expected<IpcCall, std::string> call = ParseIpcCall(body);
  if (!call) {
    Check(!call.error().empty(), "a refusal says why", body);
    CheckReplyEncodes(std::unexpected(call.error()));
    return 0;
  }
  Check(size <= kMaxIpcBodyBytes, "an oversized body is refused", body);
  Check(IsValidUtf8(call->command), "the command name is valid UTF-8", body);

  Json again = {{"cmd", call->command}};
  if (const Json* args = std::get_if<Json>(&call->args)) {
    Check(Depth(*args) <= kMaxIpcNesting, "nesting stays within the limit",
          body);
    again["args"] = *args;
    CheckReplyEncodes(*args);
  } else {
    const auto& bytes = std::get<std::vector<std::uint8_t>>(call->args);
    again["raw"] = bytes;
  }
  std::expected<IpcCall, std::string> reread = ParseIpcCall(again.dump());
  Check(reread.has_value(), "a call read again from its encoding is a call",
        body);
  Check(reread->command == call->command, "the command survives", body);
  Check(reread->args == call->args, "the arguments survive", body);
  CheckReplyEncodes(call->command);
  return 0;
}
