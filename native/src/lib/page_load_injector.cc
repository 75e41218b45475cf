/*
 * Fills the product variant into the page scripts once, at construction, and evaluates the stored
 * results on each load notification.
 */
#include "native/src/lib/page_load_injector.h"

namespace orvane {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty `from` would be found at every position without moving `start`, so the loop would
  // never end.
  if (from.empty()) return std::string(text);
  std::string result;
  std::size_t start = 0;
  while (true) {
    std::size_t found = text.find(from, start);
    // After the last match `found` is npos; the count is then at least the remaining length, and
    // substr cuts it to the tail.
    result.append(text.substr(start, found - start));
    if (found == std::string_view::npos) return result;
    result.append(to);
    // The search goes on behind the match in the original text, so a `to` that contains `from` is
    // not expanded again.
    start = found + from.size();
  }
}

PageLoadInjector::PageLoadInjector(std::string_view single_tab_guard,
                                   std::string_view launcher_trim,
                                   std::string_view icon_nudge, std::string_view variant)
    : scripts_{ReplaceAll(single_tab_guard, kVariantPlaceholder, variant),
               ReplaceAll(launcher_trim, kVariantPlaceholder, variant),
               std::string(icon_nudge)} {}

void PageLoadInjector::operator()(shellkit::WebviewWindow& window,
                                  shellkit::PageLoadEvent) const {
  for (const std::string& script : scripts_) window.EvaluateScript(script);
}

}  // namespace orvane
