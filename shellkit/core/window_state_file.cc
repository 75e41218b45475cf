#include "shellkit/core/window_state_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace shellkit {
namespace {

// A record is a few dozen bytes; anything much larger is not one.
constexpr std::uintmax_t kLargestRecordBytes = 4096;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string SystemError(std::string_view what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool FlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

}  // namespace

std::expected<WindowState, std::string> ReadWindowState(const std::filesystem::path& file) {
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return std::unexpected("cannot read " + file.string() + ": " + error.message());
  if (size > kLargestRecordBytes) {
    return std::unexpected(file.string() + " is too large to be a window record");
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) return std::unexpected("cannot read " + file.string());
  std::expected<WindowState, std::string> state = ParseWindowState(text.str());
  if (!state) return std::unexpected(file.string() + ": " + state.error());
  return state;
}

std::expected<void, std::string> WriteWindowState(const std::filesystem::path& file,
                                                  const WindowState& state) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    return std::unexpected("cannot make " + file.parent_path().string() + ": " + error.message());
  }
  // One program per profile writes here (the single-instance rule), so one
  // fixed temporary name serves; one left by a killed program is replaced.
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  std::string text = WindowStateText(state);
  {
    FilePtr out(std::fopen(temporary.string().c_str(), "wb"));
    if (!out) return std::unexpected(SystemError("cannot write", temporary));
    if (std::fwrite(text.data(), 1, text.size(), out.get()) != text.size() ||
        !FlushToDisk(out.get())) {
      std::string why = SystemError("cannot write", temporary);
      out.reset();
      std::filesystem::remove(temporary, error);
      return std::unexpected(why);
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::string why = "cannot replace " + file.string() + ": " + error.message();
    std::filesystem::remove(temporary, error);
    return std::unexpected(why);
  }
  return {};
}

}  // namespace shellkit
