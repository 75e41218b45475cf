// The Win32 services against wine's own implementations.
#include "shellkit/win/shell_platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shellkit/win/wide_text.h"

namespace shellkit::win {
namespace {

TEST(ShellPlatformTest, KnownFoldersAreTheSystemsOwn) {
  ShellPlatform platform;
  std::string downloads = platform.UserDirectory("download");
  ASSERT_FALSE(downloads.empty());
  EXPECT_EQ(downloads, KnownFolder(FOLDERID_Downloads));
  EXPECT_TRUE(std::filesystem::path(Utf16(downloads)).is_absolute()) << downloads;
  EXPECT_EQ(platform.UserDirectory("local_data"), KnownFolder(FOLDERID_LocalAppData));
  EXPECT_FALSE(platform.UserDirectory("temp").empty());
  EXPECT_TRUE(platform.UserDirectory("no such folder").empty());
}

TEST(ShellPlatformTest, MonitorsAreListedWithTheirScale) {
  std::vector<Monitor> monitors = ShellPlatform().Monitors();
  ASSERT_FALSE(monitors.empty());
  EXPECT_GT(monitors.front().width, 0);
  EXPECT_GT(monitors.front().height, 0);
  EXPECT_GE(monitors.front().scale_factor, 1.0);
}

// An address of a scheme registered for this user opens with its handler,
// which gets the address unchanged.
TEST(ShellPlatformTest, AnAddressOpensWithTheSchemesRegisteredHandler) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 (L"shellkit-open-" + std::to_wstring(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  std::filesystem::path written = folder / L"address.txt";
  std::wstring scheme = L"shellkit-test-" + std::to_wstring(GetCurrentProcessId());
  // Written through HKEY_CLASSES_ROOT: per user on Windows, and what wine reads.
  std::wstring key = scheme;
  std::wstring command = L"cmd.exe /c echo %1> \"" + written.wstring() + L"\"";
  ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), L"URL Protocol", REG_SZ, L"", 2),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, (key + L"\\shell\\open\\command").c_str(),
                            nullptr, REG_SZ, command.c_str(),
                            static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  std::string address = Utf8(scheme) + ":open/part-7";
  std::optional<std::expected<void, std::string>> result;
  ShellPlatform().OpenUri(address, [&result](std::expected<void, std::string> done) {
    result = std::move(done);
  });
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->has_value()) << result->error();
  // The handler runs on its own: wait for what it writes.
  std::string line;
  for (int i = 0; i < 600 && line.empty(); ++i) {
    std::ifstream(written) >> line;
    if (line.empty()) Sleep(50);
  }
  EXPECT_EQ(line, address);
  RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

TEST(ShellPlatformTest, RevealingInAFolderThatIsNotThereFails) {
  std::optional<std::expected<void, std::string>> result;
  ShellPlatform().RevealItems({"C:\\no\\such\\folder\\part.step"}, "C:\\no\\such\\folder",
                              [&result](std::expected<void, std::string> done) {
                                result = std::move(done);
                              });
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->has_value());
}

}  // namespace
}  // namespace shellkit::win
