#include "shellkit/gtk/downloads.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "shellkit/core/download_path.h"

namespace shellkit::gtk {
namespace {

// WebKit writes a download into "<destination>.wkdownload" and renames it
// when done.
constexpr char kTemporarySuffix[] = ".wkdownload";
static_assert(sizeof(kTemporarySuffix) - 1 <= kMaxTemporarySuffixBytes);

std::filesystem::path DownloadFolder() {
  const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (folder != nullptr && *folder != '\0') return folder;
  return g_get_home_dir();
}

// Anything at the path, a dangling link included, takes the name: a download
// never writes through a link.
bool NameTaken(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() !=
         std::filesystem::file_type::not_found;
}

gboolean OnDecideDestination(WebKitDownload* download, const char* suggested,
                             gpointer) {
  std::filesystem::path folder = DownloadFolder();
  if (g_mkdir_with_parents(folder.c_str(), 0755) != 0) {
    // The engine then reports the download as failed, with its reason.
    g_printerr("[shellkit] cannot make the download folder %s: %s\n", folder.c_str(),
               g_strerror(errno));
  }
  std::optional<std::filesystem::path> path =
      DownloadPath(folder, suggested != nullptr ? suggested : "",
                   kTemporarySuffix, NameTaken);
  if (!path) {
    g_printerr("[shellkit] download of %s not saved: every name is in use\n",
               suggested != nullptr ? suggested : "(no name)");
    webkit_download_cancel(download);
    return TRUE;
  }
  webkit_download_set_destination(download, path->c_str());
  return TRUE;
}

void OnFailed(WebKitDownload* download, GError* error, gpointer) {
  if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR,
                      WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
    return;
  }
  const char* destination = webkit_download_get_destination(download);
  g_printerr("[shellkit] download to %s failed: %s\n",
             destination != nullptr ? destination : "(no file yet)",
             error->message);
}

void OnDownloadStarted(WebKitNetworkSession*, WebKitDownload* download,
                       gpointer) {
  g_signal_connect(download, "decide-destination",
                   G_CALLBACK(OnDecideDestination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(OnFailed), nullptr);
}

}  // namespace

void SaveDownloadsInUserFolder(WebKitNetworkSession* session) {
  g_signal_connect(session, "download-started", G_CALLBACK(OnDownloadStarted),
                   nullptr);
}

}  // namespace shellkit::gtk
