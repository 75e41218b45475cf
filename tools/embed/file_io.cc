/*
 * Reads and writes whole files in binary mode, so no newline translation alters the bytes.
 */
#include "file_io.h"

#include <fstream>
#include <iterator>

namespace embed_tool {

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in),
                    std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool WriteWholeFile(const std::string& path, std::string_view contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  // Closing flushes buffered data, so a late write error is seen by the check below, as is a
  // failed open.
  out.close();
  return !out.fail();
}

}  // namespace embed_tool
