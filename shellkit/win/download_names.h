#ifndef SHELLKIT_WIN_DOWNLOAD_NAMES_H_
#define SHELLKIT_WIN_DOWNLOAD_NAMES_H_

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "shellkit/win/webview2.h"

namespace shellkit::win {

// Chromium writes a download into "<destination>.crdownload" first.
inline constexpr std::string_view kDownloadTemporarySuffix = ".crdownload";

// Where a download goes, for the engine's suggested path and the suffix of
// its temporary file; none: it is not saved (WindowEvents::OnDownloadDestination).
using DownloadDestinationFor = std::function<std::optional<std::filesystem::path>(
    std::string_view suggested, std::string_view temporary_suffix)>;

// Hands the path the engine suggests for the download of `args` (UTF-8) to
// `destination` and saves the download where it says, or cancels it.
void PlaceDownload(ICoreWebView2DownloadStartingEventArgs* args,
                   const DownloadDestinationFor& destination);

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_DOWNLOAD_NAMES_H_
