#ifndef SHELLKIT_WIN_DOWNLOAD_NAMES_H_
#define SHELLKIT_WIN_DOWNLOAD_NAMES_H_

#include <filesystem>

#include "shellkit/win/webview2.h"

namespace shellkit::win {

// Saves the download of `args` in `folder` under a name of its own: the
// core's download naming under Windows' rules applied to the name the
// engine suggests, numbered while in use. Cancels the download when every
// name is in use.
void PlaceDownload(ICoreWebView2DownloadStartingEventArgs* args,
                   const std::filesystem::path& folder);

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_DOWNLOAD_NAMES_H_
