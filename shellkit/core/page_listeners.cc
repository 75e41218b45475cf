#include "shellkit/core/page_listeners.h"

namespace shellkit {

std::string TooManyListenersText() {
  return "this page already listens to " + std::to_string(PageListeners::kMaxEventsPerDocument) +
         " events, the most a page may; stop listening to some first";
}

std::expected<void, std::string> PageListeners::Listen(std::string_view window,
                                                       std::string_view event) {
  auto it = by_window_.find(window);
  if (it == by_window_.end()) it = by_window_.emplace(std::string(window), std::set<std::string, std::less<>>{}).first;
  std::set<std::string, std::less<>>& events = it->second;
  if (event.size() > kMaxEventNameBytes) {
    return std::unexpected("event names are at most " + std::to_string(kMaxEventNameBytes) +
                           " bytes long");
  }
  if (events.contains(event)) return {};
  if (events.size() >= kMaxEventsPerDocument) return std::unexpected(TooManyListenersText());
  events.emplace(event);
  return {};
}

void PageListeners::Unlisten(std::string_view window, std::string_view event) {
  auto it = by_window_.find(window);
  if (it == by_window_.end()) return;
  if (auto found = it->second.find(event); found != it->second.end()) it->second.erase(found);
  if (it->second.empty()) by_window_.erase(it);
}

bool PageListeners::Listens(std::string_view window, std::string_view event) const {
  auto it = by_window_.find(window);
  return it != by_window_.end() && it->second.contains(event);
}

std::size_t PageListeners::CountFor(std::string_view window) const {
  auto it = by_window_.find(window);
  return it == by_window_.end() ? 0 : it->second.size();
}

void PageListeners::DocumentGone(std::string_view window) {
  if (auto it = by_window_.find(window); it != by_window_.end()) by_window_.erase(it);
}

}  // namespace shellkit
