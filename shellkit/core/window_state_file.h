#ifndef SHELLKIT_CORE_WINDOW_STATE_FILE_H_
#define SHELLKIT_CORE_WINDOW_STATE_FILE_H_

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "shellkit/core/window_state.h"

namespace shellkit {

// The record in `file`, or why there is none to use (missing, unreadable,
// or what ParseWindowState refuses).
std::expected<WindowState, std::string> ReadWindowState(const std::filesystem::path& file);

// Replaces `file` with the record as a whole: the text goes to a temporary
// file beside it, is flushed to the disk, and is renamed over `file`, so a
// program killed at any moment leaves either the old record or the new one.
std::expected<void, std::string> WriteWindowState(const std::filesystem::path& file,
                                                  const WindowState& state);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_WINDOW_STATE_FILE_H_
