#include "shellkit/win/download_names.h"

#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#include "shellkit/core/download_path.h"
#include "shellkit/win/wide_text.h"

namespace shellkit::win {
namespace {

// Chromium writes a download into "<destination>.crdownload" first.
constexpr char kTemporarySuffix[] = ".crdownload";
static_assert(sizeof(kTemporarySuffix) - 1 <= kMaxTemporarySuffixBytes);

bool NameTaken(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() !=
         std::filesystem::file_type::not_found;
}

}  // namespace

void PlaceDownload(ICoreWebView2DownloadStartingEventArgs* args,
                   const std::filesystem::path& folder) {
  std::string suggested =
      ReadCoTaskText([args](LPWSTR* out) { return args->get_ResultFilePath(out); });
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::optional<std::filesystem::path> path =
      DownloadPath(folder, suggested, kTemporarySuffix, NameTaken, PathRules::kWindows);
  if (!path) {
    std::fprintf(stderr, "[shellkit] download of %s not saved: every name is in use\n",
                 suggested.c_str());
    args->put_Cancel(TRUE);
    return;
  }
  args->put_ResultFilePath(path->wstring().c_str());
}

}  // namespace shellkit::win
