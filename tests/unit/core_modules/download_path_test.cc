// Where downloads are saved: safe names, and no download overwriting another.
#include "shellkit/core/download_path.h"

#include <gtest/gtest.h>

#include <optional>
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
  EXPECT_EQ(kept.size() % 3, 0U) << kept.size();
  EXPECT_EQ(kept, stem.substr(0, kept.size()));
}

TEST(DownloadFileNameTest, EveryNameLeavesRoomForACounterAndTheTemporarySuffix) {
  // The longest counter and temporary suffix the shell adds to a name.
  const std::string kLongestAddition = std::string(" (9999)") + ".wkdownload";
  std::string cjk;
  for (int i = 0; i < 100; ++i) cjk += "零";  // 3 bytes each
  const std::string kSuggested[] = {
      std::string(245, 'a'),
      std::string(244, 'b') + ".stl",
      std::string(300, 'c') + ".step",
      cjk + ".stl",
      std::string(240, 'd') + "            .stl",
      std::string(230, 'e') + "          " + std::string(20, 'f'),
      std::string(250, 'g') + "." + std::string(40, 'x'),
  };
  for (const std::string& suggested : kSuggested) {
    std::string name = DownloadFileName(suggested);
    EXPECT_LE(name.size() + kLongestAddition.size(), 255U) << suggested;
    EXPECT_EQ(DownloadFileName(name), name) << suggested;
    EXPECT_NE(name.back(), ' ') << suggested;
  }
  EXPECT_TRUE(DownloadFileName(cjk + ".stl").ends_with("零.stl"));
  // Short enough names are kept whole.
  EXPECT_EQ(DownloadFileName(std::string(237, 'h')), std::string(237, 'h'));
}

TEST(DownloadFileNameTest, NamesAreValidUtf8WithoutControlCharacters) {
  struct Case {
    std::string suggested;
    std::string name;
  };
  const Case cases[] = {
      {"bad\xff.stl", "bad\xEF\xBF\xBD.stl"},
      {"cut\xE9\x9B.stl", "cut\xEF\xBF\xBD\xEF\xBF\xBD.stl"},
      {"c1\xC2\x85line.stl", "c1line.stl"},
      {std::string("nul\0.stl", 8), "nul.stl"},
      {"\x01 x \x02", "x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DownloadFileName(c.suggested), c.name) << c.suggested;
}

TEST(DownloadPathTest, ANameWhoseTemporaryNameIsTakenIsInUse) {
  // A link planted at the temporary name would have the engine write
  // through it.
  std::set<std::string> taken{"/dl/part.step.wkdownload",
                              "/dl/part (1).step",
                              "/dl/model.stl.wkdownload"};
  auto is_taken = [&](const std::filesystem::path& p) {
    return taken.contains(p.string());
  };
  EXPECT_EQ(DownloadPath("/dl", "part.step", ".wkdownload", is_taken),
            "/dl/part (2).step");
  EXPECT_EQ(DownloadPath("/dl", "model.stl", ".wkdownload", is_taken),
            "/dl/model (1).stl");
  EXPECT_EQ(DownloadPath("/dl", "free.stl", ".wkdownload", is_taken),
            "/dl/free.stl");
}

TEST(DownloadPathTest, NoPathWhenEveryNumberIsInUse) {
  auto everything_taken = [](const std::filesystem::path&) { return true; };
  EXPECT_EQ(DownloadPath("/dl", "part.step", ".wkdownload", everything_taken),
            std::nullopt);
}

TEST(DownloadPathTest, NumbersANameThatIsTaken) {
  std::set<std::string> taken{"/dl/part.step", "/dl/part (1).step",
                              "/dl/.profile", "/dl/README"};
  auto is_taken = [&](const std::filesystem::path& p) {
    return taken.contains(p.string());
  };
  EXPECT_EQ(DownloadPath("/dl", "new.stl", ".wkdownload", is_taken), "/dl/new.stl");
  EXPECT_EQ(DownloadPath("/dl", "part.step", ".wkdownload", is_taken), "/dl/part (2).step");
  EXPECT_EQ(DownloadPath("/dl", "sub/../../part.step", ".wkdownload",
                         is_taken),
            "/dl/part (2).step");
  EXPECT_EQ(DownloadPath("/dl", ".profile", ".wkdownload", is_taken), "/dl/.profile (1)");
  EXPECT_EQ(DownloadPath("/dl", "README", ".wkdownload", is_taken), "/dl/README (1)");
}

}  // namespace
}  // namespace shellkit
