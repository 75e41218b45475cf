#ifndef SHELLKIT_CORE_JS_SOURCES_H_
#define SHELLKIT_CORE_JS_SOURCES_H_

#include <string>
#include <string_view>

// Page-side scripts of the framework, compiled in from shellkit/core/js/.
namespace shellkit::js {

extern const std::string_view kBridgeScript;
extern const std::string_view kOpenerScript;
extern const std::string_view kLinkHandlerScript;
// The engine-neutral part of the shell's own channel; see ChannelScript.
extern const std::string_view kChannelScript;

// The shell's channel for one engine: kChannelScript called with what
// `engine_primitives` (a function expression returning {post, ready}, or
// null) gives. Runs at document start in the shell's own script world.
std::string ChannelScript(std::string_view engine_primitives);

}  // namespace shellkit::js

#endif  // SHELLKIT_CORE_JS_SOURCES_H_
