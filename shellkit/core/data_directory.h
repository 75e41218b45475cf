#ifndef SHELLKIT_CORE_DATA_DIRECTORY_H_
#define SHELLKIT_CORE_DATA_DIRECTORY_H_

#include <filesystem>
#include <optional>

namespace shellkit {

// Where a window's web view keeps its profile. A relative setting without a
// ".." step goes under the user's data folder and the window label
// (<data folder>/<label>/<setting>); an absolute setting, one with a ".."
// step, or an unknown data folder leaves the setting as it stands.
std::filesystem::path ResolveDataDirectory(
    const std::filesystem::path& setting, std::string_view window_label,
    const std::optional<std::filesystem::path>& user_data_folder);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_DATA_DIRECTORY_H_
