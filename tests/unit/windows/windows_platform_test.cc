// What the program takes from Windows itself: random bytes, the crossing
// between UTF-8 inside and UTF-16 at Windows calls, the local app-data
// folder, and names in Chinese through the file system.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "shellkit/core/data_directory.h"
#include "shellkit/core/known_folders_windows.h"
#include "shellkit/core/random_bytes.h"
#include "shellkit/core/utf16_windows.h"
#include "shellkit/core/utf8_path.h"

namespace shellkit {
namespace {

TEST(WindowsRandomBytesTest, FillsTheWholeBufferWithFreshBytes) {
  std::array<unsigned char, 64> first{};
  std::array<unsigned char, 64> second{};
  ASSERT_TRUE(SystemRandomBytes(first).has_value());
  ASSERT_TRUE(SystemRandomBytes(second).has_value());
  EXPECT_NE(first, second);
  // 64 zero bytes in a row from a working source: about 2^-512.
  EXPECT_NE(first, (std::array<unsigned char, 64>{}));
  std::array<unsigned char, 0> none{};
  EXPECT_TRUE(SystemRandomBytes(none).has_value());
}

TEST(Utf16Test, CrossesBothWaysAndRefusesBrokenText) {
  EXPECT_EQ(Utf16FromUtf8("澄岳 3D"), std::wstring(L"\x6F84\x5CB3 3D"));
  EXPECT_EQ(Utf8FromUtf16(L"\x6F84\x5CB3 3D"), "澄岳 3D");
  EXPECT_EQ(Utf8FromUtf16(L"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf16FromUtf8(""), std::wstring());
  EXPECT_EQ(Utf16FromUtf8("bad\xff"), std::nullopt);
  EXPECT_EQ(Utf16FromUtf8("\xed\xa0\x80"), std::nullopt);  // a surrogate in UTF-8
  EXPECT_EQ(Utf8FromUtf16(std::wstring(L"a\xD800")), std::nullopt);
  EXPECT_EQ(Utf8FromUtf16(std::wstring(L"\xDC00" L"a")), std::nullopt);
}

// The web view's data folder: the local app-data known folder, the window's
// label, then the configured name.
TEST(WindowsDataFolderTest, IsUnderTheLocalAppDataKnownFolder) {
  std::optional<std::string> local = LocalAppDataFolder();
  ASSERT_TRUE(local.has_value());
  std::array<wchar_t, 1024> from_environment{};
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", from_environment.data(),
                                               static_cast<DWORD>(from_environment.size()));
  ASSERT_GT(length, 0U);
  EXPECT_EQ(local, Utf8FromUtf16(std::wstring(from_environment.data(), length)));
  EXPECT_EQ(Utf8FromPath(ResolveDataDirectory("orvane-session-3dshape", "main",
                                              PathFromUtf8(*local))),
            *local + "\\main\\orvane-session-3dshape");
}

// A user folder named in Chinese: the data folder is made there and found
// again under the same bytes.
TEST(WindowsDataFolderTest, AChineseUserFolderRoundTripsThroughTheFileSystem) {
  const std::string kUser = "用户 澄岳 " + std::to_string(std::random_device()());
  const std::filesystem::path user = std::filesystem::temp_directory_path() / PathFromUtf8(kUser);
  const std::string data_folder = Utf8FromPath(
      ResolveDataDirectory("orvane-session-3dshape", "main", user / "AppData" / "Local"));
  ASSERT_TRUE(std::filesystem::create_directories(PathFromUtf8(data_folder)));

  std::set<std::string> users;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
    users.insert(Utf8FromPath(entry.path().filename()));
  }
  EXPECT_TRUE(users.contains(kUser));
  // The folder's own name, as Windows reports it in UTF-16.
  const std::optional<std::wstring> wide = Utf16FromUtf8(data_folder);
  ASSERT_TRUE(wide.has_value());
  EXPECT_NE(GetFileAttributesW(wide->c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(Utf8FromPath(std::filesystem::canonical(PathFromUtf8(data_folder))),
            Utf8FromPath(std::filesystem::canonical(user)) +
                "\\AppData\\Local\\main\\orvane-session-3dshape");
  std::filesystem::remove_all(user);
}

}  // namespace
}  // namespace shellkit
