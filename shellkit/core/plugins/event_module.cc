// The "event" module: which events each window's page listens to, and
// delivery of events between pages.
//
// Listening is recorded per window, not per document: after a navigation the
// window keeps its record until the new page unlistens, and an event sent to
// a page that has no handler for it is dropped by the page's bridge.
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>

#include "shellkit/core/plugins/core_modules.h"
#include "shellkit/core/plugins/module_args.h"

namespace shellkit {
namespace {

// Event names the shell raises itself (file drops); pages may listen to them
// but not raise them.
constexpr std::string_view kShellEventPrefix = "shellkit://";

class EventListeners {
 public:
  void Add(std::string_view window, std::string_view event) {
    by_window_[std::string(window)].emplace(event);
  }
  void Remove(std::string_view window, std::string_view event) {
    auto it = by_window_.find(window);
    if (it == by_window_.end()) return;
    if (auto found = it->second.find(event); found != it->second.end()) {
      it->second.erase(found);
    }
    if (it->second.empty()) by_window_.erase(it);
  }
  bool Listens(std::string_view window, std::string_view event) const {
    auto it = by_window_.find(window);
    return it != by_window_.end() && it->second.contains(event);
  }

 private:
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>>
      by_window_;
};

bool IsEventName(std::string_view name) {
  return !name.empty() &&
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
        "event names are non-empty and made of letters, digits, '-', '/', ':' "
        "and '_'"));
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
  auto listeners = std::make_shared<EventListeners>();
  registry.Add("event", "listen",
               [listeners](const InvokeRequest& request, Responder responder,
                           AppHandle&) {
                 std::expected<std::string, std::string> event =
                     EventArg(request);
                 if (!event) return responder.Reject(event.error());
                 listeners->Add(request.caller.window_label, *event);
                 responder.Resolve(nullptr);
               });
  registry.Add("event", "unlisten",
               [listeners](const InvokeRequest& request, Responder responder,
                           AppHandle&) {
                 std::expected<std::string, std::string> event =
                     EventArg(request);
                 if (!event) return responder.Reject(event.error());
                 listeners->Remove(request.caller.window_label, *event);
                 responder.Resolve(nullptr);
               });
  registry.Add("event", "emit",
               [listeners](const InvokeRequest& request, Responder responder,
                           AppHandle& app) {
                 std::expected<std::string, std::string> event =
                     EmittedEventArg(request);
                 if (!event) return responder.Reject(event.error());
                 Json payload = PayloadArg(request);
                 for (WebviewWindow* window : app.webview_windows()) {
                   if (listeners->Listens(window->label(), *event)) {
                     window->EmitToPage(*event, payload);
                   }
                 }
                 responder.Resolve(nullptr);
               });
  // An event for a window that does not exist or does not listen is dropped,
  // as it would be for a window whose page has no handler.
  registry.Add("event", "emit_to",
               [listeners](const InvokeRequest& request, Responder responder,
                           AppHandle& app) {
                 std::expected<std::string, std::string> target =
                     TargetArg(request);
                 if (!target) return responder.Reject(target.error());
                 std::expected<std::string, std::string> event =
                     EmittedEventArg(request);
                 if (!event) return responder.Reject(event.error());
                 WebviewWindow* window = app.FindWebviewWindow(*target);
                 if (window != nullptr && listeners->Listens(*target, *event)) {
                   window->EmitToPage(*event, PayloadArg(request));
                 }
                 responder.Resolve(nullptr);
               });
}

}  // namespace shellkit
