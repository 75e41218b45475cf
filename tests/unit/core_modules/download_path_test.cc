// Where downloads are saved: safe names, and no download overwriting another.
#include "shellkit/core/download_path.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace shellkit {
namespace {

TEST(DownloadFileNameTest, KeepsOnlyAFileNameOfItsOwn) {
  struct Case {
    std::string suggested;
    std::string name;
  };
  const Case cases[] = {
      {"part.step", "part.step"},
      {"外壳 v2 (final).step", "外壳 v2 (final).step"},
      {"../../.bashrc", ".bashrc"},
      {"/etc/passwd", "passwd"},
      {"..\\..\\evil.exe", "evil.exe"},
      {"dir/", "download"},
      {"..", "download"},
      {".", "download"},
      {"", "download"},
      {"   ", "download"},
      {"  spaced.stl  ", "spaced.stl"},
      {std::string("a\nb\tc\x7f.step"), "abc.step"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DownloadFileName(c.suggested), c.name) << c.suggested;
}

TEST(DownloadFileNameTest, LongNamesFitTheFileSystemAndKeepTheirExtension) {
  std::string stem;
  for (int i = 0; i < 100; ++i) stem += "零件";  // 3 bytes each
  std::string name = DownloadFileName(stem + ".step");
  EXPECT_LE(name.size(), 255U - 8U);
  EXPECT_TRUE(name.ends_with(".step")) << name;
  // Cut between characters, never inside one.
  std::string kept = name.substr(0, name.size() - 5);
  EXPECT_EQ(kept.size() % 6, 0U) << kept.size();
  EXPECT_EQ(kept, stem.substr(0, kept.size()));
}

TEST(DownloadPathTest, NumbersANameThatIsTaken) {
  std::set<std::string> taken{"/dl/part.step", "/dl/part (1).step",
                              "/dl/.profile", "/dl/README"};
  auto is_taken = [&](const std::filesystem::path& p) {
    return taken.contains(p.string());
  };
  EXPECT_EQ(DownloadPath("/dl", "new.stl", is_taken), "/dl/new.stl");
  EXPECT_EQ(DownloadPath("/dl", "part.step", is_taken), "/dl/part (2).step");
  EXPECT_EQ(DownloadPath("/dl", "sub/../../part.step", is_taken),
            "/dl/part (2).step");
  EXPECT_EQ(DownloadPath("/dl", ".profile", is_taken), "/dl/.profile (1)");
  EXPECT_EQ(DownloadPath("/dl", "README", is_taken), "/dl/README (1)");
}

}  // namespace
}  // namespace shellkit
