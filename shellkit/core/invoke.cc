#include "shellkit/core/invoke.h"

#include <utility>

namespace shellkit {

Responder::Responder(Callback callback) : callback_(std::move(callback)) {}

Responder::Responder(Responder&& other) noexcept
    : callback_(std::exchange(other.callback_, nullptr)) {}

Responder& Responder::operator=(Responder&& other) noexcept {
  if (this != &other) {
    if (callback_) Send(std::unexpected("the command was dropped unanswered"));
    callback_ = std::exchange(other.callback_, nullptr);
  }
  return *this;
}

Responder::~Responder() {
  if (callback_) Send(std::unexpected("the command returned no answer"));
}

void Responder::Resolve(Json value) { Send(std::move(value)); }

void Responder::Reject(std::string message) {
  Send(std::unexpected(std::move(message)));
}

void Responder::Send(Reply reply) {
  if (!callback_) return;
  Callback callback = std::exchange(callback_, nullptr);
  callback(std::move(reply));
}

std::string CommandNotFoundText(std::string_view command) {
  return "Command " + std::string(command) + " not found";
}

std::expected<std::string, std::string> StringArg(const InvokeRequest& request,
                                                  std::string_view key) {
  auto fail = [&](std::string_view cause) {
    return std::unexpected("invalid args `" + std::string(key) +
                           "` for command `" + request.command +
                           "`: " + std::string(cause));
  };
  const Json* args = std::get_if<Json>(&request.args);
  if (args == nullptr) {
    return fail("the arguments came as raw bytes, not as a key/value object");
  }
  if (!args->is_object() || !args->contains(key)) {
    return fail("command " + request.command + " missing required key " +
                std::string(key));
  }
  const Json& value = (*args)[std::string(key)];
  if (!value.is_string()) {
    return fail("expected a text, found " + std::string(value.type_name()));
  }
  return value.get<std::string>();
}

}  // namespace shellkit
