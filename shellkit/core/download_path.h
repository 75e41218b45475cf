#ifndef SHELLKIT_CORE_DOWNLOAD_PATH_H_
#define SHELLKIT_CORE_DOWNLOAD_PATH_H_

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace shellkit {

// The file name a download is saved under, from the name the page or the
// server suggested: its last path element only (a page never chooses the
// folder), without control characters, "download" when nothing usable is
// left, and at most 255 bytes.
std::string DownloadFileName(std::string_view suggested);

// Where a download is saved in `directory`: DownloadFileName(suggested), or,
// while `taken` says that name is in use, the same name with " (1)", " (2)",
// ... before its extension, as browsers do; an earlier download of the same
// name is never overwritten.
std::filesystem::path DownloadPath(
    const std::filesystem::path& directory, std::string_view suggested,
    const std::function<bool(const std::filesystem::path&)>& taken);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_DOWNLOAD_PATH_H_
