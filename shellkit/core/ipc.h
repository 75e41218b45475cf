#ifndef SHELLKIT_CORE_IPC_H_
#define SHELLKIT_CORE_IPC_H_

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "shellkit/core/invoke.h"

namespace shellkit {

// A command call as the page's bridge sends it: a JSON text
//   {"cmd": <text>, "args": <any JSON>, "options": <any>}
// or, for raw bytes, "raw": [<0..255>, ...] in place of "args". The call's id
// travels beside the text, so that even a call refused unread is answered.
struct IpcCall {
  std::string command;
  InvokeArgs args;
};

inline constexpr std::size_t kMaxIpcBodyBytes = 8 * 1024 * 1024;
inline constexpr int kMaxIpcNesting = 128;

// Reads one call; refuses texts over kMaxIpcBodyBytes, nesting deeper than
// kMaxIpcNesting and anything not of the form above.
std::expected<IpcCall, std::string> ParseIpcCall(std::string_view body);

// The answer to call `id`: {"id":…, "ok":true, "value":…} or
// {"id":…, "ok":false, "error":"…"}.
std::string EncodeIpcReply(std::uint64_t id, const Responder::Reply& reply);

// Ids of calls are whole numbers from 1 to 2^53 - 1 (exact in a JavaScript
// number).
inline constexpr std::uint64_t kMaxIpcId = (std::uint64_t{1} << 53) - 1;

}  // namespace shellkit

#endif  // SHELLKIT_CORE_IPC_H_
