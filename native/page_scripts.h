#ifndef NATIVE_PAGE_SCRIPTS_H_
#define NATIVE_PAGE_SCRIPTS_H_

#include <string_view>

namespace orvane {

// The three page scripts of native/scripts/, compiled in as UTF-8 text with
// the production origin already written in. The product-variant placeholder
// "__OV_PRODUCT_VARIANT__" is left for the program to fill in.
std::string_view SingleTabGuardScript();
std::string_view LauncherTrimScript();
std::string_view IconNudgeScript();

}  // namespace orvane

#endif  // NATIVE_PAGE_SCRIPTS_H_
