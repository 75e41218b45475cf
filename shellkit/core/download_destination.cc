#include "shellkit/core/download_destination.h"

#include <ostream>
#include <string>
#include <system_error>

#include "shellkit/core/download_path.h"
#include "shellkit/core/utf8_path.h"

namespace shellkit {
namespace {

// Anything at the path, a dangling link included, takes the name: a download
// never writes through a link.
bool NameTaken(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() !=
         std::filesystem::file_type::not_found;
}

}  // namespace

std::optional<std::filesystem::path> DownloadDestination(const Platform& platform,
                                                         std::string_view suggested,
                                                         std::string_view temporary_suffix,
                                                         std::ostream& log) {
  std::string folder_name = platform.UserDirectory("download");
  if (folder_name.empty()) folder_name = platform.UserDirectory("home");
  std::filesystem::path folder = PathFromUtf8(folder_name);
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) {
    // The engine then reports the download as failed, with its reason.
    log << "[shellkit] cannot make the download folder " << folder_name << ": "
        << made.message() << std::endl;
  }
  std::optional<std::filesystem::path> path =
      DownloadPath(folder, suggested, temporary_suffix, NameTaken);
  if (!path) {
    log << "[shellkit] download of " << (suggested.empty() ? "(no name)" : suggested)
        << " not saved: every name is in use" << std::endl;
  }
  return path;
}

}  // namespace shellkit
