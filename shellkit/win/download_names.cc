#include "shellkit/win/download_names.h"

#include <string>

#include "shellkit/core/download_path.h"
#include "shellkit/win/wide_text.h"

namespace shellkit::win {

static_assert(kDownloadTemporarySuffix.size() <= kMaxTemporarySuffixBytes);

void PlaceDownload(ICoreWebView2DownloadStartingEventArgs* args,
                   const DownloadDestinationFor& destination) {
  std::string suggested =
      ReadCoTaskText([args](LPWSTR* out) { return args->get_ResultFilePath(out); });
  std::optional<std::filesystem::path> path = destination(suggested, kDownloadTemporarySuffix);
  if (!path) {
    args->put_Cancel(TRUE);
    return;
  }
  args->put_ResultFilePath(path->wstring().c_str());
}

}  // namespace shellkit::win
