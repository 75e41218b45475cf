#ifndef SHELLKIT_WIN_FILE_DRAGS_H_
#define SHELLKIT_WIN_FILE_DRAGS_H_

#include <string_view>

#include "shellkit/core/file_drop.h"
#include "shellkit/win/webview2.h"

namespace shellkit::win {

// A file drag the shell's channel reported (js/webview2-post.js), the text
// after "drag\n": "<key>\n<over|drop|leave>\n<x>\n<y>", position in the
// page's CSS pixels. A drop carries the dropped files as the message's
// additional objects (ICoreWebView2File); their paths are read here and
// never leave the native side but through the runtime's drag events. The
// page hears of the drag only if the key is its document's (page code can
// post drag texts and attach files it holds, but it never has the key) and
// the runtime then lets it (OnFileDragEvent).
void ReportFileDrag(ICoreWebView2WebMessageReceivedEventArgs* args,
                    std::string_view text, std::string_view document_key,
                    FileDropReporter& reporter);

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_FILE_DRAGS_H_
