#include "shellkit/win/download_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <system_error>

#include "shellkit/core/download_path.h"
#include "shellkit/win/wide_text.h"

namespace shellkit::win {
namespace {

// Chromium writes a download into "<destination>.crdownload" first.
constexpr char kTemporarySuffix[] = ".crdownload";
static_assert(sizeof(kTemporarySuffix) - 1 <= kMaxTemporarySuffixBytes);

bool IsDeviceName(std::string_view name) {
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  std::transform(stem.begin(), stem.end(), stem.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  if (std::find(kPlain.begin(), kPlain.end(), stem) != kPlain.end()) return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

// The last path element of a name, whichever separator it uses.
std::string_view LastElement(std::string_view name) {
  std::size_t separator = name.find_last_of("/\\");
  return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

bool NameTaken(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() !=
         std::filesystem::file_type::not_found;
}

}  // namespace

std::string WindowsFileName(std::string_view name) {
  std::string safe(name);
  for (char& c : safe) {
    if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) c = '_';
  }
  while (!safe.empty() && (safe.back() == '.' || safe.back() == ' ')) safe.pop_back();
  if (safe.empty()) return "download";
  if (IsDeviceName(safe)) safe.insert(0, "_");
  return safe;
}

void PlaceDownload(ICoreWebView2DownloadStartingEventArgs* args,
                   const std::filesystem::path& folder) {
  std::string suggested =
      ReadCoTaskText([args](LPWSTR* out) { return args->get_ResultFilePath(out); });
  std::string name = WindowsFileName(DownloadFileName(LastElement(suggested)));
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::optional<std::filesystem::path> path =
      DownloadPath(folder, name, kTemporarySuffix, NameTaken);
  if (!path) {
    std::fprintf(stderr, "[shellkit] download of %s not saved: every name is in use\n",
                 name.c_str());
    args->put_Cancel(TRUE);
    return;
  }
  args->put_ResultFilePath(path->wstring().c_str());
}

}  // namespace shellkit::win
