#ifndef SHELLKIT_CORE_KNOWN_FOLDERS_WINDOWS_H_
#define SHELLKIT_CORE_KNOWN_FOLDERS_WINDOWS_H_

#include <optional>
#include <string>

namespace shellkit {

// The user's local application-data folder (FOLDERID_LocalAppData, such as
// "C:\Users\<name>\AppData\Local"), as UTF-8; none when Windows cannot say.
// The web view's data folder is placed under it.
std::optional<std::string> LocalAppDataFolder();

}  // namespace shellkit

#endif  // SHELLKIT_CORE_KNOWN_FOLDERS_WINDOWS_H_
