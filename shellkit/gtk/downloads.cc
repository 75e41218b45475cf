#include "shellkit/gtk/downloads.h"

#include <filesystem>
#include <optional>

#include "shellkit/core/download_path.h"

namespace shellkit::gtk {
namespace {

// WebKit writes a download into "<destination>.wkdownload" and renames it
// when done.
constexpr char kTemporarySuffix[] = ".wkdownload";
static_assert(sizeof(kTemporarySuffix) - 1 <= kMaxTemporarySuffixBytes);

gboolean OnDecideDestination(WebKitDownload* download, const char* suggested, gpointer events) {
  std::optional<std::filesystem::path> path =
      static_cast<WindowEvents*>(events)->OnDownloadDestination(
          suggested != nullptr ? suggested : "", kTemporarySuffix);
  if (!path) {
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

void OnDownloadStarted(WebKitNetworkSession*, WebKitDownload* download, gpointer events) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(OnDecideDestination), events);
  g_signal_connect(download, "failed", G_CALLBACK(OnFailed), nullptr);
}

}  // namespace

void SaveDownloadsWhereTheRuntimeSays(WebKitNetworkSession* session, WindowEvents& events) {
  g_signal_connect(session, "download-started", G_CALLBACK(OnDownloadStarted), &events);
}

}  // namespace shellkit::gtk
