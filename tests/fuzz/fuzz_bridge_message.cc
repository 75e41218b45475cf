// Any text as a message of the page-side channel, sent to the endpoint of a
// document at https://www.example.test: the input as it came, and its first
// three lines as address, call id and body under the document's own key (so
// that the fuzzer gets past the key check). A message is accepted only with
// the document's key, a call id in plain decimal that reads back as itself,
// and an address of the document's origin on one line; everything else is
// refused with a JSON reply that says so. An accepted message keeps its place
// among the document's calls on their way until its call goes: the same
// message is accepted until kMaxCallsOnTheirWay of them wait, then refused,
// and accepted again once they are answered.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shellkit/core/bridge_endpoint.h"
#include "shellkit/core/ipc.h"
#include "shellkit/core/local_origin.h"
#include "tests/fuzz/fuzz_checks.h"

namespace shellkit::fuzz {
namespace {

constexpr std::string_view kDocument = "https://www.example.test/p/home";
constexpr std::string_view kOrigin = "https://www.example.test";

std::expected<void, std::string> FixedBytes(std::span<unsigned char> out) {
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<unsigned char>(i * 37 + 11);
  return {};
}

// The id a message names: its third line, when it has a fourth.
std::string_view IdLine(std::string_view text) {
  for (int line = 0; line < 2; ++line) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
  std::size_t end = text.find('\n');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end);
}

void CheckRefusal(const std::string& reply, std::uint64_t id, std::string_view input) {
  Json parsed = Json::parse(reply, nullptr, /*allow_exceptions=*/false);
  Check(!parsed.is_discarded(), "a refusal is JSON", reply);
  Check(parsed["ok"] == false, "a refusal says it is one", reply);
  Check(parsed["id"] == id, "a refusal carries the call's id, or 0", input);
}

// `text` was accepted once: its calls fill the document's room, and answers
// make room again.
void CheckCallsOnTheirWay(BridgeEndpoint& endpoint, const RawBridgeMessage& message) {
  std::vector<AcceptedCall> waiting;
  for (std::size_t i = 0; i <= kMaxCallsOnTheirWay; ++i) {
    std::expected<AcceptedCall, std::string> again = endpoint.Receive(message);
    if (!again) {
      Json refusal = Json::parse(again.error(), nullptr, /*allow_exceptions=*/false);
      Check(refusal["error"] == TooManyCallsText() || refusal["error"] == TooManyBytesText(),
            "a message refused after being accepted is refused for the room", again.error());
      break;
    }
    waiting.push_back(std::move(*again));
  }
  Check(waiting.size() < kMaxCallsOnTheirWay + 1, "no more calls wait than the cap", message.value);
  waiting.clear();
  Check(endpoint.Receive(message).has_value(), "answered calls make room again", message.value);
}

void CheckMessage(BridgeEndpoint& endpoint, const std::string& text, std::string_view id_text,
                  bool under_key) {
  RawBridgeMessage message{.state = FieldState::kPresent, .value = text};
  std::expected<AcceptedCall, std::string> received = endpoint.Receive(message);
  const std::uint64_t id = ParseCallId(id_text);
  if (!received) {
    CheckRefusal(received.error(), ParseCallId(IdLine(text)), text);
    return;
  }
  Check(under_key, "only the document's key gets a call accepted", text);
  Check(received->id == id && std::to_string(id) == id_text,
        "an accepted id is the plain decimal that was sent", text);
  Check(received->id >= 1 && received->id <= kMaxIpcId, "an accepted id is in range", text);
  const std::string& url = received->request.caller.url;
  Check(url.find('\n') == std::string::npos, "the caller's address is one line", text);
  Check(OriginOf(url) == kOrigin, "the caller is of the document's origin", text);
  AcceptedCall first = std::move(*received);
  CheckCallsOnTheirWay(endpoint, message);
}

}  // namespace
}  // namespace shellkit::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace shellkit;
  using namespace shellkit::fuzz;
  std::string_view input(reinterpret_cast<const char*>(data), size);

  // Plain decimal ids read back as themselves; anything else reads as 0.
  std::uint64_t id = ParseCallId(input);
  if (id != 0) Check(std::to_string(id) == input && id <= kMaxIpcId, "ids are plain decimal", input);

  BridgeEndpoint endpoint("main", FixedBytes);
  std::expected<std::string, std::string> key = endpoint.StartDocument(kDocument);
  Check(key.has_value() && !key->empty(), "a document gets a key");

  // The input as it came: it cannot hold the key, which it never saw.
  CheckMessage(endpoint, std::string(input), IdLine(input), /*under_key=*/false);

  // Its first lines as address and id, the rest as body, under the key.
  std::string_view rest = input;
  auto line = [&rest]() {
    std::size_t end = rest.find('\n');
    std::string_view taken = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return taken;
  };
  std::string_view href = line();
  std::string_view id_text = line();
  CheckMessage(endpoint, BridgeMessageText(*key, href, id_text, rest), id_text,
               /*under_key=*/true);
  return 0;
}
