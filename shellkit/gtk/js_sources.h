#ifndef SHELLKIT_GTK_JS_SOURCES_H_
#define SHELLKIT_GTK_JS_SOURCES_H_

#include <string_view>

// Page-side scripts of the WebKit backend, compiled in from shellkit/gtk/js/.
namespace shellkit::gtk::js {

// WebKit's "post" (and "ready") for the core's channel script.
extern const std::string_view kWebKitPostScript;

// Reports the origin of each document a frame below the top one shows
// (IpcChannel).
extern const std::string_view kFrameReportScript;

// Reports the file inputs the user activates (FileInputChooser).
extern const std::string_view kFileInputWatchScript;

}  // namespace shellkit::gtk::js

#endif  // SHELLKIT_GTK_JS_SOURCES_H_
