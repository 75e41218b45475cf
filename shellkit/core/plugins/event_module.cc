// The "event" module: which events each window's page listens to, and
// delivery of events between pages.
//
// Listening is recorded per document (PageListeners): a record goes with the
// document that made it, and each document may listen to a bounded number of
// names.
#include <algorithm>
#include <cctype>

#include "shellkit/core/plugins/core_modules.h"
#include "shellkit/core/plugins/module_args.h"

namespace shellkit {
namespace {

// Event names the shell raises itself (file drops); pages may listen to them
// but not raise them.
constexpr std::string_view kShellEventPrefix = "shellkit://";

// Short, so that the names a page listens to hold little.
bool IsEventName(std::string_view name) {
  return !name.empty() && name.size() <= PageListeners::kMaxEventNameBytes &&
         std::all_of(name.begin(), name.end(), [](unsigned char c) {
           return std::isalnum(c) || c == '-' || c == '/' || c == ':' ||
                  c == '_';
         });
}

std::expected<std::string, std::string> EventArg(const InvokeRequest& request) {
  std::expected<std::string, std::string> event = StringArg(request, "event");
  if (event && !IsEventName(*event)) {
    return std::unexpected(module_args::InvalidArgText(
        request, "event",
        "event names are non-empty, at most " +
            std::to_string(PageListeners::kMaxEventNameBytes) +
            " bytes long and made of letters, digits, '-', '/', ':' and '_'"));
  }
  return event;
}

// The event name of an emit call, refused when it is one of the shell's own.
std::expected<std::string, std::string> EmittedEventArg(
    const InvokeRequest& request) {
  std::expected<std::string, std::string> event = EventArg(request);
  if (event && event->starts_with(kShellEventPrefix)) {
    return std::unexpected(module_args::InvalidArgText(
        request, "event",
        "events named \"" + std::string(kShellEventPrefix) +
            "...\" are raised by the shell only"));
  }
  return event;
}

Json PayloadArg(const InvokeRequest& request) {
  const Json* payload = module_args::Member(request, "payload");
  return payload != nullptr ? *payload : Json(nullptr);
}

// The target of emit_to: a window label, or an object with one in "label".
std::expected<std::string, std::string> TargetArg(
    const InvokeRequest& request) {
  const Json* target = module_args::Member(request, "target");
  if (target != nullptr && target->is_string())
    return target->get<std::string>();
  if (target != nullptr && target->is_object() && target->contains("label") &&
      (*target)["label"].is_string()) {
    return (*target)["label"].get<std::string>();
  }
  return std::unexpected(module_args::InvalidArgText(
      request, "target", "expected a window label or {label: <window label>}"));
}

}  // namespace

void AddEventCommands(BuiltinRegistry& registry) {
  registry.Add("event", "listen",
               [](const InvokeRequest& request, Responder responder,
                  AppHandle& app) {
                 std::expected<std::string, std::string> event =
                     EventArg(request);
                 if (!event) return responder.Reject(event.error());
                 std::expected<void, std::string> recorded =
                     app.page_listeners().Listen(request.caller.window_label,
                                                 *event);
                 if (!recorded) return responder.Reject(recorded.error());
                 responder.Resolve(nullptr);
               });
  registry.Add("event", "unlisten",
               [](const InvokeRequest& request, Responder responder,
                  AppHandle& app) {
                 std::expected<std::string, std::string> event =
                     EventArg(request);
                 if (!event) return responder.Reject(event.error());
                 app.page_listeners().Unlisten(request.caller.window_label,
                                               *event);
                 responder.Resolve(nullptr);
               });
  registry.Add("event", "emit",
               [](const InvokeRequest& request, Responder responder,
                  AppHandle& app) {
                 std::expected<std::string, std::string> event =
                     EmittedEventArg(request);
                 if (!event) return responder.Reject(event.error());
                 Json payload = PayloadArg(request);
                 for (WebviewWindow* window : app.webview_windows()) {
                   if (app.page_listeners().Listens(window->label(), *event)) {
                     app.EmitToPage(window->label(), *event, payload);
                   }
                 }
                 responder.Resolve(nullptr);
               });
  // An event for a window that does not exist or does not listen is dropped,
  // as it would be for a window whose page has no handler.
  registry.Add("event", "emit_to",
               [](const InvokeRequest& request, Responder responder,
                  AppHandle& app) {
                 std::expected<std::string, std::string> target =
                     TargetArg(request);
                 if (!target) return responder.Reject(target.error());
                 std::expected<std::string, std::string> event =
                     EmittedEventArg(request);
                 if (!event) return responder.Reject(event.error());
                 if (app.FindWebviewWindow(*target) != nullptr &&
                     app.page_listeners().Listens(*target, *event)) {
                   app.EmitToPage(*target, *event, PayloadArg(request));
                 }
                 responder.Resolve(nullptr);
               });
}

}  // namespace shellkit
