#include "shellkit/core/known_folders_windows.h"

#include <windows.h>
// The known-folder declarations need windows.h first.
#include <knownfolders.h>
#include <shlobj.h>

#include <memory>

#include "shellkit/core/utf16_windows.h"

namespace shellkit {
namespace {

struct CoTaskMemFreer {
  void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

}  // namespace

std::optional<std::string> LocalAppDataFolder() {
  wchar_t* raw = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &raw);
  // The buffer is freed even when the call fails.
  std::unique_ptr<wchar_t, CoTaskMemFreer> folder(raw);
  if (FAILED(result) || folder == nullptr) return std::nullopt;
  return Utf8FromUtf16(folder.get());
}

}  // namespace shellkit
