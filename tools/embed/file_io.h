#ifndef TOOLS_EMBED_FILE_IO_H_
#define TOOLS_EMBED_FILE_IO_H_

#include <optional>
#include <string>
#include <string_view>

namespace embed_tool {

// The whole file as bytes, or nullopt if it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces the file's contents; false if it cannot be written.
bool WriteWholeFile(const std::string& path, std::string_view contents);

}  // namespace embed_tool

#endif  // TOOLS_EMBED_FILE_IO_H_
