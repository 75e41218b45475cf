#ifndef ORVANE_NATIVE_SRC_LIB_PAGE_LOAD_INJECTOR_H_
#define ORVANE_NATIVE_SRC_LIB_PAGE_LOAD_INJECTOR_H_

#include <array>
#include <string>
#include <string_view>

#include "shellkit/core/app.h"

namespace orvane {

inline constexpr std::string_view kVariantPlaceholder = "__OV_PRODUCT_VARIANT__";

// Replaces every occurrence of `from` in `text`, left to right, without
// overlaps.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// The page-load hook: on every load notification evaluates the single-tab
// guard, the launcher trim and the icon nudge, in that order, each on its own.
class PageLoadInjector {
 public:
  PageLoadInjector(std::string_view single_tab_guard, std::string_view launcher_trim,
                   std::string_view icon_nudge, std::string_view variant);

  void operator()(shellkit::WebviewWindow& window, shellkit::PageLoadEvent event) const;
  // The three scripts as evaluated, in order.
  const std::array<std::string, 3>& scripts() const { return scripts_; }

 private:
  std::array<std::string, 3> scripts_;
};

}  // namespace orvane

#endif  // ORVANE_NATIVE_SRC_LIB_PAGE_LOAD_INJECTOR_H_
