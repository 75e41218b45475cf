#ifndef SHELLKIT_WIN_DOWNLOAD_NAMES_H_
#define SHELLKIT_WIN_DOWNLOAD_NAMES_H_

#include <filesystem>
#include <string>
#include <string_view>

#include "shellkit/win/webview2.h"

namespace shellkit::win {

// A download name the core's DownloadFileName made, changed to what Windows
// takes: the characters < > : " / \ | ? * become "_", trailing dots and
// blanks go, and the device names (CON, PRN, AUX, NUL, COM1-9, LPT1-9,
// with any extension) get a "_" in front.
std::string WindowsFileName(std::string_view name);

// Saves the download of `args` in `folder` under a name of its own: the
// last element of the name the engine suggests, made safe by the core's
// download naming and WindowsFileName, numbered while in use. Cancels the
// download when every name is in use.
void PlaceDownload(ICoreWebView2DownloadStartingEventArgs* args,
                   const std::filesystem::path& folder);

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_DOWNLOAD_NAMES_H_
