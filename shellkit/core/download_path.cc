#include "shellkit/core/download_path.h"

#include <cstddef>

namespace shellkit {
namespace {

constexpr std::size_t kMaxNameBytes = 255;
// Room kept for " (9999)" when a name has to be numbered.
constexpr std::size_t kSuffixRoom = 8;
constexpr int kMaxNumber = 9999;

// Cuts `text` to at most `bytes` bytes without splitting a UTF-8 sequence.
std::string CutUtf8(std::string text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  text.resize(end);
  return text;
}

// Splits "part.step" into "part" and ".step"; a leading dot (".profile")
// starts no extension.
std::pair<std::string, std::string> SplitExtension(const std::string& name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {name, ""};
  return {name.substr(0, dot), name.substr(dot)};
}

}  // namespace

std::string DownloadFileName(std::string_view suggested) {
  std::size_t slash = suggested.find_last_of("/\\");
  if (slash != std::string_view::npos) suggested.remove_prefix(slash + 1);
  std::string name;
  for (char c : suggested) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) name.push_back(c);
  }
  std::size_t first = name.find_first_not_of(' ');
  std::size_t last = name.find_last_not_of(' ');
  name = first == std::string::npos ? "" : name.substr(first, last - first + 1);
  if (name.empty() || name == "." || name == "..") name = "download";
  if (name.size() > kMaxNameBytes - kSuffixRoom) {
    auto [stem, extension] = SplitExtension(name);
    if (extension.size() > 32) extension.clear();
    name = CutUtf8(stem, kMaxNameBytes - kSuffixRoom - extension.size()) +
           extension;
  }
  return name;
}

std::filesystem::path DownloadPath(
    const std::filesystem::path& directory, std::string_view suggested,
    const std::function<bool(const std::filesystem::path&)>& taken) {
  const std::string name = DownloadFileName(suggested);
  std::filesystem::path path = directory / name;
  if (!taken(path)) return path;
  auto [stem, extension] = SplitExtension(name);
  for (int number = 1; number <= kMaxNumber; ++number) {
    path = directory / (stem + " (" + std::to_string(number) + ")" + extension);
    if (!taken(path)) return path;
  }
  return path;
}

}  // namespace shellkit
