#ifndef TESTS_UNIT_FAKES_CALL_H_
#define TESTS_UNIT_FAKES_CALL_H_

#include <optional>
#include <string>

#include "shellkit/core/builtins.h"
#include "shellkit/core/host.h"
#include "shellkit/core/invoke.h"
#include "shellkit/core/router.h"

namespace shellkit::testing {

// The local start page in the window "main".
inline CallerPage MainLocalPage() {
  return CallerPage{.window_label = "main", .kind = PageKind::kLocal, .url = ""};
}

// Runs a command and returns its answer; the commands under test answer at
// once, so a missing answer is reported as an error text of its own.
inline Responder::Reply Call(const BuiltinRegistry& registry, AppHandle& app,
                             std::string command, Json args = Json::object(),
                             CallerPage caller = MainLocalPage()) {
  std::optional<Responder::Reply> answer;
  const BuiltinCommand* run = registry.Find(command);
  if (run == nullptr)
    return std::unexpected("test: no such command " + command);
  InvokeRequest request{.command = std::move(command),
                        .args = std::move(args),
                        .caller = std::move(caller)};
  (*run)(request, Responder([&](Responder::Reply reply) { answer = reply; }),
         app);
  if (!answer) return std::unexpected("test: the command did not answer");
  return *answer;
}

// The same through the router, permission check included.
inline Responder::Reply Route(const CommandRouter& router, AppHandle& app,
                              std::string command, CallerPage caller,
                              Json args = Json::object()) {
  std::optional<Responder::Reply> answer;
  InvokeRequest request{.command = std::move(command),
                        .args = std::move(args),
                        .caller = std::move(caller)};
  router.Dispatch(
      request, Responder([&](Responder::Reply reply) { answer = reply; }), app);
  if (!answer) return std::unexpected("test: the command did not answer");
  return *answer;
}

}  // namespace shellkit::testing

#endif  // TESTS_UNIT_FAKES_CALL_H_
