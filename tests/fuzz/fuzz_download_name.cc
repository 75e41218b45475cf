// Any suggested name for a download: the saved name is one path element (no
// "/", not "." or ".."), valid UTF-8 without control characters, fits in 255
// bytes with a counter and the engine's temporary suffix, and sanitising it
// again changes nothing; the numbered names fit too. Under Windows rules the
// name also holds none of the characters Windows refuses and ends in no dot
// or space.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shellkit/core/download_path.h"
#include "tests/fuzz/fuzz_checks.h"

namespace shellkit::fuzz {
namespace {

constexpr std::string_view kTemporarySuffix = ".wkdownload";

void CheckName(const std::string& name, std::string_view input) {
  Check(!name.empty(), "a name is not empty", input);
  Check(name != "." && name != "..", "a name is not . or ..", input);
  Check(name.find('/') == std::string::npos, "a name holds no slash", input);
  Check(IsValidUtf8(name), "a name is valid UTF-8", name);
  for (std::size_t i = 0; i < name.size(); ++i) {
    auto byte = static_cast<unsigned char>(name[i]);
    Check(byte >= 0x20 && byte != 0x7F, "a name holds no C0 control or DEL",
          name);
    bool c1 = byte == 0xC2 && i + 1 < name.size() &&
              static_cast<unsigned char>(name[i + 1]) < 0xA0;
    Check(!c1, "a name holds no C1 control", name);
  }
  Check(name.size() + kTemporarySuffix.size() <= kMaxFileNameBytes,
        "the temporary name fits", name);
}

// Room for the longest counter, " (9999)", too.
void CheckRoomForCounter(const std::string& name) {
  Check(
      name.size() + kNumberRoom + kTemporarySuffix.size() <= kMaxFileNameBytes,
      "a numbered temporary name fits", name);
}

}  // namespace
}  // namespace shellkit::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace shellkit;
  using namespace shellkit::fuzz;
  std::string_view suggested(reinterpret_cast<const char*>(data), size);
  const std::string name = DownloadFileName(suggested);
  CheckName(name, suggested);
  CheckRoomForCounter(name);
  Check(DownloadFileName(name) == name, "sanitising twice changes nothing",
        name);
  // With the name and its first number taken, the second is chosen.
  std::optional<std::filesystem::path> path =
      DownloadPath("/dl", suggested, kTemporarySuffix,
                   [](const std::filesystem::path& candidate) {
                     std::string file = candidate.filename().string();
                     return file.find(" (2)") == std::string::npos;
                   });
  Check(path.has_value(), "a free number is found", name);
  Check(path->parent_path() == "/dl", "the download stays in its folder",
        path->string());
  CheckName(path->filename().string(), suggested);

  const std::string windows_name = DownloadFileName(suggested, PathRules::kWindows);
  CheckName(windows_name, suggested);
  CheckRoomForCounter(windows_name);
  Check(windows_name.find_first_of("<>:\"\\|?*") == std::string::npos,
        "a Windows name holds no character Windows refuses", windows_name);
  Check(windows_name.back() != '.' && windows_name.back() != ' ',
        "a Windows name ends in no dot or space", windows_name);
  Check(DownloadFileName(windows_name, PathRules::kWindows) == windows_name,
        "sanitising twice under Windows rules changes nothing", windows_name);
  return 0;
}
