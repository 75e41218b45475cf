#include "shellkit/win/shell_platform.h"

#include <shellapi.h>
#include <shellscalingapi.h>

#include <map>
#include <memory>

#include "shellkit/win/wide_text.h"

namespace shellkit::win {
namespace {

struct ItemListFreer {
  void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }
};
using ItemList = std::unique_ptr<ITEMIDLIST, ItemListFreer>;

ItemList ParseName(const std::string& path) {
  PIDLIST_ABSOLUTE list = nullptr;
  if (FAILED(SHParseDisplayName(Utf16(path).c_str(), nullptr, &list, 0, nullptr))) return {};
  return ItemList(list);
}

std::string LastErrorText(DWORD error) {
  wchar_t* raw = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                     FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, error, 0, reinterpret_cast<LPWSTR>(&raw), 0, nullptr);
  std::unique_ptr<wchar_t, decltype(&LocalFree)> text(raw, LocalFree);
  std::string message = text ? Utf8(text.get()) : "error " + std::to_string(error);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
    message.pop_back();
  }
  return message;
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto* monitors = reinterpret_cast<std::vector<Monitor>*>(data);
  MONITORINFOEXW info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  UINT dpi_x = USER_DEFAULT_SCREEN_DPI;
  UINT dpi_y = USER_DEFAULT_SCREEN_DPI;
  GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y);
  Monitor entry{.name = Utf8(info.szDevice),
                .x = info.rcMonitor.left,
                .y = info.rcMonitor.top,
                .width = info.rcMonitor.right - info.rcMonitor.left,
                .height = info.rcMonitor.bottom - info.rcMonitor.top,
                .scale_factor = static_cast<double>(dpi_x) / USER_DEFAULT_SCREEN_DPI};
  // The primary monitor first.
  if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0) {
    monitors->insert(monitors->begin(), std::move(entry));
  } else {
    monitors->push_back(std::move(entry));
  }
  return TRUE;
}

}  // namespace

std::string KnownFolder(const KNOWNFOLDERID& id) {
  wchar_t* raw = nullptr;
  HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &raw);
  CoTaskText path(raw);
  if (FAILED(result) || !path) return {};
  return Utf8(path.get());
}

void ShellPlatform::OpenUri(const std::string& uri, Done done) {
  std::wstring address = Utf16(uri);
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof(execute);
  execute.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  execute.lpVerb = L"open";
  execute.lpFile = address.c_str();
  execute.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&execute)) {
    done(std::unexpected("cannot open " + uri + ": " + LastErrorText(GetLastError())));
    return;
  }
  done({});
}

void ShellPlatform::RevealItems(const std::vector<std::string>& items, const std::string& folder,
                                Done done) {
  ItemList folder_list = ParseName(folder);
  if (!folder_list) {
    done(std::unexpected("cannot reveal `" + items.front() + "`: `" + folder +
                         "` is not a folder"));
    return;
  }
  std::vector<ItemList> owned;
  std::vector<PCUITEMID_CHILD> children;
  for (const std::string& item : items) {
    ItemList list = ParseName(item);
    if (!list) continue;
    children.push_back(ILFindLastID(list.get()));
    owned.push_back(std::move(list));
  }
  HRESULT result = SHOpenFolderAndSelectItems(folder_list.get(),
                                              static_cast<UINT>(children.size()),
                                              children.data(), 0);
  if (FAILED(result)) {
    done(std::unexpected("cannot reveal `" + items.front() + "`: " +
                         LastErrorText(static_cast<DWORD>(result))));
    return;
  }
  done({});
}

std::string ShellPlatform::UserDirectory(std::string_view name) const {
  static const std::map<std::string_view, const KNOWNFOLDERID*, std::less<>> kFolders = {
      {"desktop", &FOLDERID_Desktop},       {"document", &FOLDERID_Documents},
      {"download", &FOLDERID_Downloads},    {"music", &FOLDERID_Music},
      {"picture", &FOLDERID_Pictures},      {"public", &FOLDERID_Public},
      {"template", &FOLDERID_Templates},    {"video", &FOLDERID_Videos},
      {"home", &FOLDERID_Profile},          {"config", &FOLDERID_RoamingAppData},
      {"data", &FOLDERID_RoamingAppData},   {"local_data", &FOLDERID_LocalAppData},
      {"cache", &FOLDERID_LocalAppData},
  };
  if (auto it = kFolders.find(name); it != kFolders.end()) return KnownFolder(*it->second);
  if (name == "temp") {
    wchar_t buffer[MAX_PATH + 1];
    DWORD size = GetTempPathW(MAX_PATH + 1, buffer);
    if (size == 0) return {};
    std::string path = Utf8(std::wstring_view(buffer, size));
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
  }
  return {};
}

std::vector<Monitor> ShellPlatform::Monitors() const {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

}  // namespace shellkit::win
