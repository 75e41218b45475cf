#ifndef SHELLKIT_CORE_INVOKE_H_
#define SHELLKIT_CORE_INVOKE_H_

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "shellkit/core/permissions.h"

namespace shellkit {

using Json = nlohmann::json;

// Arguments of a command call: a JSON value, or raw bytes when the page
// passed an ArrayBuffer or typed array.
using InvokeArgs = std::variant<Json, std::vector<std::uint8_t>>;

struct InvokeRequest {
  std::string command;
  InvokeArgs args;
  CallerPage caller;
};

// Answers one command call exactly once. A responder dropped without an
// answer rejects the call, so a page never waits forever.
class Responder {
 public:
  using Reply = std::expected<Json, std::string>;
  using Callback = std::function<void(Reply)>;

  explicit Responder(Callback callback);
  Responder(Responder&& other) noexcept;
  Responder& operator=(Responder&& other) noexcept;
  Responder(const Responder&) = delete;
  Responder& operator=(const Responder&) = delete;
  ~Responder();

  void Resolve(Json value);
  void Reject(std::string message);
  bool answered() const { return !callback_; }

 private:
  void Send(Reply reply);
  Callback callback_;
};

// The program's own command handler: answers through `responder` and returns
// true for the commands it knows; returns false (answering nothing) otherwise.
using CommandHandler = std::function<bool(const InvokeRequest&, Responder&)>;

std::string CommandNotFoundText(std::string_view command);

// Reads the text argument `key`; on failure the error names the key, the
// command and the cause.
std::expected<std::string, std::string> StringArg(const InvokeRequest& request,
                                                  std::string_view key);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_INVOKE_H_
