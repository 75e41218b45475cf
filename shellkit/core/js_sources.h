#ifndef SHELLKIT_CORE_JS_SOURCES_H_
#define SHELLKIT_CORE_JS_SOURCES_H_

#include <string_view>

// Page-side scripts of the framework, compiled in from shellkit/core/js/.
namespace shellkit::js {

extern const std::string_view kBridgeScript;
extern const std::string_view kOpenerScript;
extern const std::string_view kLinkHandlerScript;
extern const std::string_view kIsolatedScript;

}  // namespace shellkit::js

#endif  // SHELLKIT_CORE_JS_SOURCES_H_
