#ifndef SHELLKIT_CORE_DOWNLOAD_DESTINATION_H_
#define SHELLKIT_CORE_DOWNLOAD_DESTINATION_H_

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "shellkit/core/host.h"

namespace shellkit {

// Where a download the page or server named `suggested` is saved: in the
// user's download folder (the home folder when none is set), made when
// missing, under DownloadPath's name for it, so that a second "part.step"
// becomes "part (1).step" and nothing already there (a link included) is
// written through. `temporary_suffix` is what the engine appends while it
// writes. None when every name is in use; problems are written to `log`.
std::optional<std::filesystem::path> DownloadDestination(const Platform& platform,
                                                         std::string_view suggested,
                                                         std::string_view temporary_suffix,
                                                         std::ostream& log);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_DOWNLOAD_DESTINATION_H_
