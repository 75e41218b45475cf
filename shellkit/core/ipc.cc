#include "shellkit/core/ipc.h"

#include <string>
#include <utility>

namespace shellkit {
namespace {

std::expected<Json, std::string> ParseLimited(std::string_view body) {
  if (body.size() > kMaxIpcBodyBytes) {
    return std::unexpected("the command call is too large");
  }
  bool too_deep = false;
  Json::parser_callback_t limit = [&](int depth, Json::parse_event_t,
                                      Json&) {
    if (depth > kMaxIpcNesting) too_deep = true;
    return !too_deep;
  };
  Json value = Json::parse(body, limit, /*allow_exceptions=*/false);
  if (too_deep) return std::unexpected("the command call is nested too deeply");
  if (value.is_discarded()) return std::unexpected("the command call is not valid JSON");
  return value;
}

}  // namespace

std::expected<IpcCall, std::string> ParseIpcCall(std::string_view body) {
  std::expected<Json, std::string> parsed = ParseLimited(body);
  if (!parsed) return std::unexpected(parsed.error());
  Json& message = *parsed;
  if (!message.is_object()) return std::unexpected("the command call is not an object");

  IpcCall call;
  auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string()) {
    return std::unexpected("the command call names no command");
  }
  call.command = cmd->get<std::string>();

  auto raw = message.find("raw");
  if (raw != message.end()) {
    if (!raw->is_array()) return std::unexpected("raw arguments must be bytes");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(raw->size());
    for (const Json& byte : *raw) {
      if (!byte.is_number_unsigned() || byte.get<std::uint64_t>() > 255) {
        return std::unexpected("raw arguments must be bytes");
      }
      bytes.push_back(static_cast<std::uint8_t>(byte.get<std::uint64_t>()));
    }
    call.args = std::move(bytes);
  } else {
    auto args = message.find("args");
    call.args = args == message.end() ? Json::object() : std::move(*args);
  }
  return call;
}

std::string EncodeIpcReply(std::uint64_t id, const Responder::Reply& reply) {
  // Written out rather than built as a Json object: one reply per call.
  std::string text = "{\"id\":" + std::to_string(id);
  if (reply) {
    text += ",\"ok\":true,\"value\":";
    text += reply->dump(-1, ' ', false, Json::error_handler_t::replace);
  } else {
    text += ",\"ok\":false,\"error\":";
    text += Json(reply.error()).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  text += '}';
  return text;
}

}  // namespace shellkit
