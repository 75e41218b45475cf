#ifndef SHELLKIT_CORE_PAGE_LISTENERS_H_
#define SHELLKIT_CORE_PAGE_LISTENERS_H_

#include <cstddef>
#include <expected>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace shellkit {

// Which events the document each window shows has asked to hear. A record
// belongs to one document: it goes when the next document commits or the
// window closes, so a page never hears events another page listened to.
class PageListeners {
 public:
  // Distinct event names one document may listen to at a time.
  static constexpr std::size_t kMaxEventsPerDocument = 256;
  // The longest event name, in bytes.
  static constexpr std::size_t kMaxEventNameBytes = 256;

  // Records that the document in `window` listens to `event`; an error when
  // it already listens to kMaxEventsPerDocument other names, or when the
  // name is longer than kMaxEventNameBytes.
  std::expected<void, std::string> Listen(std::string_view window, std::string_view event);
  void Unlisten(std::string_view window, std::string_view event);
  bool Listens(std::string_view window, std::string_view event) const;
  // The names the document in `window` listens to now.
  std::size_t CountFor(std::string_view window) const;
  // The document of `window` is gone (another committed, or the window
  // closed): its records go with it.
  void DocumentGone(std::string_view window);

 private:
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> by_window_;
};

// The refusal a document gets past kMaxEventsPerDocument names.
std::string TooManyListenersText();

}  // namespace shellkit

#endif  // SHELLKIT_CORE_PAGE_LISTENERS_H_
