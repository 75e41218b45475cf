#ifndef SHELLKIT_CORE_BRIDGE_ENDPOINT_H_
#define SHELLKIT_CORE_BRIDGE_ENDPOINT_H_

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "shellkit/core/invoke.h"
#include "shellkit/core/random_bytes.h"

namespace shellkit {

// How one field of a page message arrived from the engine.
enum class FieldState { kAbsent, kWrongType, kPresent };

struct RawText {
  FieldState state = FieldState::kAbsent;
  std::string value;
};

// A message of the shell's page-side channel as the engine delivered it,
// before anything in it is trusted: one text
//   "<key>\n<href>\n<id>\n<body>"
// (see BridgeMessageText), read at once; anything else is malformed.
using RawBridgeMessage = RawText;

// The text of a channel message; the fields hold no line break (a key is
// hexadecimal, an address is serialised, an id is decimal), the body may.
std::string BridgeMessageText(std::string_view key, std::string_view href,
                              std::string_view id, std::string_view body);

// The id of a call as the channel writes it: the decimal digits of a whole
// number from 1 to kMaxIpcId, without sign, exponent, fraction or leading
// zeros. 0 for anything else.
std::uint64_t ParseCallId(std::string_view text);

// What the calls of one document hold while they wait for their answers.
struct CallsOnTheirWay {
  std::size_t calls = 0;
  std::size_t bytes = 0;
};

// A document may have at most this many calls, holding at most this many
// bytes of messages, on their way at a time.
inline constexpr std::size_t kMaxCallsOnTheirWay = 64;
inline constexpr std::size_t kMaxBytesOnTheirWay = 32 * 1024 * 1024;

// An accepted call's share of its document's allowance, given back when the
// ticket goes (once the call is answered).
class CallTicket {
 public:
  CallTicket() = default;
  CallTicket(std::shared_ptr<CallsOnTheirWay> counts, std::size_t bytes);
  CallTicket(CallTicket&& other) noexcept;
  CallTicket& operator=(CallTicket&& other) noexcept;
  CallTicket(const CallTicket&) = delete;
  CallTicket& operator=(const CallTicket&) = delete;
  ~CallTicket();

 private:
  void GiveBack();

  std::shared_ptr<CallsOnTheirWay> counts_;
  std::size_t bytes_ = 0;
};

// A call that passed every check, ready for the router. Keep `ticket` until
// the call is answered.
struct AcceptedCall {
  std::uint64_t id = 0;
  InvokeRequest request;
  CallTicket ticket;
};

// What the endpoint knows of the document a window shows now. Everything
// here is replaced when the next document commits.
struct BridgeDocument {
  // The address the engine committed.
  std::string href;
  // Its scheme, host and port, read once at commit; empty when it does not
  // parse (every call is then refused).
  std::string origin;
  // The secret shared with this document's page-side channel only; empty
  // when none could be made (every call is then refused).
  std::string key;
};

// The native end of the page bridge of one window. It decides, for each
// message, whether it is a call of the current document's bridge and what
// the page hears back. Engine-neutral: a backend turns the engine's message
// into a RawBridgeMessage, hands the key to the document's channel and sends
// the reply texts back.
class BridgeEndpoint {
 public:
  explicit BridgeEndpoint(std::string window_label,
                          RandomSource random = SystemRandomBytes);

  // A new document committed at `href`: reads its origin and makes its key.
  // Returns the key for the document's channel, or an error when no key
  // could be made (calls are then refused until the next document).
  std::expected<std::string, std::string> StartDocument(std::string_view href);

  // The window is gone: every later call is refused.
  void Close();

  // Whether a notice from the page-side channel carrying `href` comes from
  // the current document (a notice of a replaced document is dropped).
  bool IsCurrentDocument(const RawText& href) const;

  // Checks a message: key (constant-time compare), origin of the sender's
  // address against the committed one, call id, room among the document's
  // calls on their way, size and nesting of the body. Accepted: the call
  // with its caller and its ticket. Refused: the reply text for the page.
  std::expected<AcceptedCall, std::string> Receive(const RawBridgeMessage& message);

  // The reply text for call `id`.
  static std::string Reply(std::uint64_t id, const Responder::Reply& answer);

  const BridgeDocument& document() const { return document_; }
  const std::string& window_label() const { return window_label_; }

 private:
  std::string window_label_;
  RandomSource random_;
  BridgeDocument document_;
  // The address the last call came from and its origin: a document sends
  // the same address call after call, so it is read once, not per call.
  std::string last_href_;
  std::string last_origin_;
  // The current document's calls on their way; each document has its own.
  std::shared_ptr<CallsOnTheirWay> on_their_way_ = std::make_shared<CallsOnTheirWay>();
  bool closed_ = false;
};

// Equal texts, compared in time that depends on their lengths only.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

// The script, run in the channel's own script world, that hands the
// document's key to its channel and sends the calls that waited for it.
std::string DocumentKeyScript(std::string_view key);

// Refusal texts the page may see.
inline constexpr std::string_view kMalformedCallText = "malformed command call";
inline constexpr std::string_view kWindowClosedText = "the window is closed";
inline constexpr std::string_view kForeignCallText =
    "the command call did not come from this page's bridge";
inline constexpr std::string_view kPageChangedText =
    "the page changed while the command call was on its way";
// Past kMaxCallsOnTheirWay and kMaxBytesOnTheirWay; the page's channel
// refuses with the same texts before anything reaches the native side.
std::string TooManyCallsText();
std::string TooManyBytesText();

}  // namespace shellkit

#endif  // SHELLKIT_CORE_BRIDGE_ENDPOINT_H_
