#include "shellkit/core/bridge_endpoint.h"

#include <array>

#include "shellkit/core/ipc.h"
#include "shellkit/core/local_origin.h"

namespace shellkit {
namespace {

constexpr std::size_t kKeyBytes = 24;

std::string Hex(std::span<const unsigned char> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

// The id of a call: a whole number from 1 to kMaxIpcId, else 0.
std::uint64_t CallId(const RawNumber& id) {
  if (id.state != FieldState::kPresent) return 0;
  double number = id.value;
  if (!(number >= 1 && number <= static_cast<double>(kMaxIpcId)) ||
      number != static_cast<double>(static_cast<std::uint64_t>(number))) {
    return 0;
  }
  return static_cast<std::uint64_t>(number);
}

// A text field as the checks read it: anything but a text counts as empty.
std::string_view TextOf(const RawText& field) {
  return field.state == FieldState::kPresent ? std::string_view(field.value)
                                             : std::string_view();
}

}  // namespace

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return diff == 0;
}

std::string DocumentKeyScript(std::string_view key) {
  return "globalThis.__shellkitKey = " + Json(std::string(key)).dump() +
         "; if (globalThis.__shellkitForward) globalThis.__shellkitForward();";
}

BridgeEndpoint::BridgeEndpoint(std::string window_label, RandomSource random)
    : window_label_(std::move(window_label)), random_(std::move(random)) {}

std::expected<std::string, std::string> BridgeEndpoint::StartDocument(
    std::string_view href) {
  document_ = BridgeDocument{.href = std::string(href), .origin = OriginOf(href), .key = {}};
  std::array<unsigned char, kKeyBytes> bytes{};
  std::expected<void, std::string> filled = random_(bytes);
  if (!filled) {
    return std::unexpected("no key for the page's bridge: " + filled.error());
  }
  document_.key = Hex(bytes);
  return document_.key;
}

void BridgeEndpoint::Close() {
  closed_ = true;
  document_ = {};
}

bool BridgeEndpoint::IsCurrentDocument(const RawText& href) const {
  if (closed_) return false;
  std::string origin = OriginOf(TextOf(href));
  return !origin.empty() && origin == document_.origin;
}

std::expected<AcceptedCall, std::string> BridgeEndpoint::Receive(
    const RawBridgeMessage& message) const {
  std::uint64_t id = message.is_object ? CallId(message.id) : 0;
  if (id == 0) {
    return std::unexpected(Reply(0, std::unexpected(std::string(kMalformedCallText))));
  }
  auto refuse = [id](std::string_view text) {
    return std::unexpected(Reply(id, std::unexpected(std::string(text))));
  };
  if (closed_) return refuse(kWindowClosedText);
  if (document_.key.empty() || !ConstantTimeEquals(TextOf(message.key), document_.key)) {
    return refuse(kForeignCallText);
  }
  std::string_view href = TextOf(message.href);
  std::string origin = OriginOf(href);
  if (origin.empty() || origin != document_.origin) return refuse(kPageChangedText);
  std::expected<IpcCall, std::string> call = ParseIpcCall(TextOf(message.body));
  if (!call) return refuse(call.error());
  return AcceptedCall{
      .id = id,
      .request = InvokeRequest{
          .command = std::move(call->command),
          .args = std::move(call->args),
          .caller = CallerPage{.window_label = window_label_,
                               .kind = IsLocalOrigin(origin) ? PageKind::kLocal
                                                             : PageKind::kRemote,
                               .url = std::string(href)}}};
}

std::string BridgeEndpoint::Reply(std::uint64_t id, const Responder::Reply& answer) {
  return EncodeIpcReply(id, answer);
}

}  // namespace shellkit
