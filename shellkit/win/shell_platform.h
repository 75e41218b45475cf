#ifndef SHELLKIT_WIN_SHELL_PLATFORM_H_
#define SHELLKIT_WIN_SHELL_PLATFORM_H_

#include "shellkit/core/host.h"
#include "shellkit/win/windows_api.h"

namespace shellkit::win {

// Platform services through the Windows shell: the default handler of an
// address (ShellExecuteExW, "open"), Explorer with items selected
// (SHOpenFolderAndSelectItems), the known folders (SHGetKnownFolderPath)
// and the monitors (EnumDisplayMonitors).
class ShellPlatform final : public Platform {
 public:
  void OpenUri(const std::string& uri, Done done) override;
  void RevealItems(const std::vector<std::string>& items, const std::string& folder,
                   Done done) override;
  std::string UserDirectory(std::string_view name) const override;
  std::vector<Monitor> Monitors() const override;
};

// The known folder `id`, as UTF-8; empty when the system has none.
std::string KnownFolder(const KNOWNFOLDERID& id);

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_SHELL_PLATFORM_H_
