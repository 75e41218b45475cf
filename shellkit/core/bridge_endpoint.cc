#include "shellkit/core/bridge_endpoint.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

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

// A text field as the checks read it: anything but a text counts as empty.
std::string_view TextOf(const RawText& field) {
  return field.state == FieldState::kPresent ? std::string_view(field.value)
                                             : std::string_view();
}

// The fields of a message text; nullopt when it has fewer than four.
struct MessageFields {
  std::string_view key;
  std::string_view href;
  std::string_view id;
  std::string_view body;
};

std::optional<MessageFields> SplitMessage(std::string_view text) {
  std::array<std::string_view, 3> head;
  for (std::string_view& field : head) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    field = text.substr(0, end);
    text.remove_prefix(end + 1);
  }
  return MessageFields{.key = head[0], .href = head[1], .id = head[2], .body = text};
}

}  // namespace

std::string BridgeMessageText(std::string_view key, std::string_view href,
                              std::string_view id, std::string_view body) {
  std::string text;
  text.reserve(key.size() + href.size() + id.size() + body.size() + 3);
  text.append(key).append(1, '\n').append(href).append(1, '\n').append(id).append(1, '\n');
  text.append(body);
  return text;
}

std::uint64_t ParseCallId(std::string_view text) {
  // 2^53 - 1 has 16 digits; std::from_chars alone would take leading zeros.
  if (text.empty() || text.size() > 16 || text[0] < '1' || text[0] > '9') return 0;
  std::uint64_t id = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size() || id > kMaxIpcId) return 0;
  return id;
}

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

CallTicket::CallTicket(std::shared_ptr<CallsOnTheirWay> counts, std::size_t bytes)
    : counts_(std::move(counts)), bytes_(bytes) {
  counts_->calls += 1;
  counts_->bytes += bytes_;
}

CallTicket::CallTicket(CallTicket&& other) noexcept
    : counts_(std::move(other.counts_)), bytes_(std::exchange(other.bytes_, 0)) {}

CallTicket& CallTicket::operator=(CallTicket&& other) noexcept {
  if (this != &other) {
    GiveBack();
    counts_ = std::move(other.counts_);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

CallTicket::~CallTicket() { GiveBack(); }

void CallTicket::GiveBack() {
  if (!counts_) return;
  counts_->calls -= 1;
  counts_->bytes -= bytes_;
  counts_.reset();
  bytes_ = 0;
}

std::string TooManyCallsText() {
  return "this page already has " + std::to_string(kMaxCallsOnTheirWay) +
         " command calls on their way, the most it may; wait for their answers";
}

std::string TooManyBytesText() {
  return "this page's command calls on their way would hold more than " +
         std::to_string(kMaxBytesOnTheirWay / (1024 * 1024)) +
         " MiB, the most they may; wait for their answers";
}

BridgeEndpoint::BridgeEndpoint(std::string window_label, RandomSource random)
    : window_label_(std::move(window_label)), random_(std::move(random)) {}

std::expected<std::string, std::string> BridgeEndpoint::StartDocument(
    std::string_view href) {
  document_ = BridgeDocument{.href = std::string(href), .origin = OriginOf(href), .key = {}};
  last_href_ = document_.href;
  last_origin_ = document_.origin;
  on_their_way_ = std::make_shared<CallsOnTheirWay>();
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
  last_href_.clear();
  last_origin_.clear();
}

bool BridgeEndpoint::IsCurrentDocument(const RawText& href) const {
  if (closed_) return false;
  std::string origin = OriginOf(TextOf(href));
  return !origin.empty() && origin == document_.origin;
}

std::expected<AcceptedCall, std::string> BridgeEndpoint::Receive(
    const RawBridgeMessage& message) {
  std::optional<MessageFields> fields = SplitMessage(TextOf(message));
  std::uint64_t id = fields ? ParseCallId(fields->id) : 0;
  if (id == 0) {
    return std::unexpected(Reply(0, std::unexpected(std::string(kMalformedCallText))));
  }
  auto refuse = [id](std::string_view text) {
    return std::unexpected(Reply(id, std::unexpected(std::string(text))));
  };
  if (closed_) return refuse(kWindowClosedText);
  if (document_.key.empty() || !ConstantTimeEquals(fields->key, document_.key)) {
    return refuse(kForeignCallText);
  }
  if (fields->href != last_href_) {
    last_href_ = fields->href;
    last_origin_ = OriginOf(fields->href);
  }
  if (last_origin_.empty() || last_origin_ != document_.origin) return refuse(kPageChangedText);
  const std::size_t size = message.value.size();
  if (on_their_way_->calls >= kMaxCallsOnTheirWay) return refuse(TooManyCallsText());
  if (size > kMaxBytesOnTheirWay - on_their_way_->bytes) return refuse(TooManyBytesText());
  CallTicket ticket(on_their_way_, size);
  std::expected<IpcCall, std::string> call = ParseIpcCall(fields->body);
  if (!call) return refuse(call.error());
  return AcceptedCall{
      .id = id,
      .request = InvokeRequest{
          .command = std::move(call->command),
          .args = std::move(call->args),
          .caller = CallerPage{.window_label = window_label_,
                               .kind = IsLocalOrigin(last_origin_) ? PageKind::kLocal
                                                                   : PageKind::kRemote,
                               .url = last_href_}},
      .ticket = std::move(ticket)};
}

std::string BridgeEndpoint::Reply(std::uint64_t id, const Responder::Reply& answer) {
  return EncodeIpcReply(id, answer);
}

}  // namespace shellkit
