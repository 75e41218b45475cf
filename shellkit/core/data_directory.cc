#include "shellkit/core/data_directory.h"

#include <algorithm>

#include "shellkit/core/utf8_path.h"

namespace shellkit {

std::filesystem::path ResolveDataDirectory(
    const std::filesystem::path& setting, std::string_view window_label,
    const std::optional<std::filesystem::path>& user_data_folder) {
  bool has_parent_step = std::any_of(
      setting.begin(), setting.end(),
      [](const std::filesystem::path& part) { return part == ".."; });
  if (setting.is_absolute() || has_parent_step || !user_data_folder ||
      user_data_folder->empty()) {
    return setting;
  }
  return *user_data_folder / PathFromUtf8(window_label) / setting;
}

}  // namespace shellkit
