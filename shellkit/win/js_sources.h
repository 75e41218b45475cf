#ifndef SHELLKIT_WIN_JS_SOURCES_H_
#define SHELLKIT_WIN_JS_SOURCES_H_

#include <string_view>

// Page-side scripts of the WebView2 backend, compiled in from shellkit/win/js/.
namespace shellkit::win::js {

// WebView2's "post", "ready" and "onKey" for the core's channel script.
extern const std::string_view kWebView2PostScript;

// Reports the window's own keys the page let through.
extern const std::string_view kShellKeysScript;

}  // namespace shellkit::win::js

#endif  // SHELLKIT_WIN_JS_SOURCES_H_
