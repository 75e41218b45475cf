// Which paths a page may have shown in the file manager, and which folder is
// opened when no file manager takes the request.
#include "shellkit/core/reveal_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "shellkit/core/plugins/opener.h"
#include "shellkit/core/utf8_path.h"
#include "shellkit/core/windows_path.h"
#include "tests/unit/fakes/call.h"
#include "tests/unit/fakes/fake_app.h"

namespace shellkit {
namespace {

// A small file system: folders, files, and everything else missing.
FileKind KindIn(const std::string& path) {
  // The lookup compares exact text, so `/home/u/` would count as missing although `/home/u` is
  // listed. Since such paths are expected to fail for their form, the form must be checked before
  // the file system is asked.
  static const std::map<std::string, FileKind> kEntries = {
      {"/", FileKind::kFolder},
      {"/home", FileKind::kFolder},
      {"/home/u", FileKind::kFolder},
      {"/home/u/Downloads", FileKind::kFolder},
      {"/home/u/Downloads/part.step", FileKind::kOther},
      {"/home/u/Downloads/payload.sh", FileKind::kOther},
      {"/home/u/Downloads/空 格.stl", FileKind::kOther},
      {"/etc", FileKind::kFolder},
      {"/etc/passwd", FileKind::kOther},
      {"/etc/shadow", FileKind::kOther},
  };
  auto it = kEntries.find(path);
  return it == kEntries.end() ? FileKind::kMissing : it->second;
}

TEST(PlanRevealTest, ShowsExistingItemsAndOpensOnlyTheirFolder) {
  struct Case {
    std::vector<std::string> paths;
    std::string folder;
  };
  // The folder is the parent of the first item, also when that item is a folder itself:
  // `/home/u/Downloads` opens `/home/u`. The root has no parent and opens itself. In the last row
  // the items lie in different folders and the first one decides.
  const Case cases[] = {
      {{"/home/u/Downloads/part.step"}, "/home/u/Downloads"},
      {{"/home/u/Downloads/空 格.stl"}, "/home/u/Downloads"},
      {{"/home/u/Downloads"}, "/home/u"},
      {{"/etc"}, "/"},
      {{"/"}, "/"},
      {{"/home/u/Downloads/part.step", "/etc/passwd"}, "/home/u/Downloads"},
  };
  for (const Case& c : cases) {
    std::expected<RevealPlan, std::string> plan =
        PlanReveal(c.paths, KindIn, PathRules::kPosix);
    ASSERT_TRUE(plan.has_value()) << c.paths.front() << ": " << plan.error();
    // The items must come back unchanged and in the order they were given.
    EXPECT_EQ(plan->items, c.paths);
    EXPECT_EQ(plan->folder, c.folder) << c.paths.front();
  }
}

TEST(PlanRevealTest, RefusesPathsThatAreNotAbsoluteNormalisedAndExisting) {
  struct Case {
    std::vector<std::string> paths;
    std::string error;
  };
  const std::string kNotNormal =
      "the path must be normalised (no `.`, `..` or empty elements)";
  // `~` is not expanded and a `file:` address is not decoded, so both count as relative. The NUL
  // row gives its length because a plain literal would end at the NUL: 11 bytes, the NUL and 2
  // more make 14. In the last row the first path is acceptable, which shows that one bad path
  // refuses the whole request.
  const Case cases[] = {
      // A file followed by more elements: its parent would be the file.
      {{"/home/u/Downloads/payload.sh/anything"}, "no such file or folder"},
      {{"/etc/shadow/../passwd/x"}, kNotNormal},
      {{"/etc/shadow/../passwd"}, kNotNormal},
      {{"/home/u/./Downloads"}, kNotNormal},
      {{"/home//u"}, kNotNormal},
      {{"/home/u/"}, kNotNormal},
      {{"/home/u/Downloads/."}, kNotNormal},
      {{"//etc"}, kNotNormal},
      {{"home/u"}, "the path must be absolute"},
      {{"./part.step"}, "the path must be absolute"},
      {{""}, "the path must be absolute"},
      {{"~/Downloads"}, "the path must be absolute"},
      {{"file:///etc/passwd"}, "the path must be absolute"},
      {{"/home/u/Downloads/missing.step"}, "no such file or folder"},
      {{std::string("/etc/passwd\0/x", 14)}, "the path holds a NUL character"},
      {{"/etc/passwd", "/etc/../etc/shadow"}, kNotNormal},
  };
  for (const Case& c : cases) {
    std::expected<RevealPlan, std::string> plan =
        PlanReveal(c.paths, KindIn, PathRules::kPosix);
    // The last path is printed because it is the one at fault in the row with two.
    ASSERT_FALSE(plan.has_value()) << c.paths.back();
    // The message opens with the refused path and closes with the reason, so both ends are
    // compared and the path between them is left out.
    EXPECT_TRUE(plan.error().ends_with(": " + c.error)) << plan.error();
    EXPECT_TRUE(plan.error().starts_with("cannot reveal `")) << plan.error();
  }
  // An empty list is refused as well: there is no first item to take a folder from.
  EXPECT_FALSE(PlanReveal({}, KindIn, PathRules::kPosix).has_value());
}

TEST(PlanRevealTest, RefusesWhenTheFolderToOpenIsNotAFolder) {
  // With this lookup `/a/b` exists and passes as an item, but its parent `/a` is not a folder, so
  // only the check of the folder can refuse it.
  auto everything_a_file = [](const std::string&) { return FileKind::kOther; };
  const std::vector<std::string> paths = {"/a/b"};
  std::expected<RevealPlan, std::string> plan =
      PlanReveal(paths, everything_a_file, PathRules::kPosix);
  ASSERT_FALSE(plan.has_value());
  EXPECT_EQ(plan.error(), "cannot reveal `/a/b`: `/a` is not a folder");
}

// The same small file system, written as Windows writes paths.
FileKind KindInWindows(const std::string& path) {
  // The keys have to be spelled as the planner asks for them: the root of a drive ends in a
  // backslash, the root of a share does not, and the long form keeps its prefix.
  static const std::map<std::string, FileKind> kEntries = {
      {"C:\\", FileKind::kFolder},
      {"C:\\Users", FileKind::kFolder},
      {"C:\\Users\\用户", FileKind::kFolder},
      {"C:\\Users\\用户\\下载", FileKind::kFolder},
      {"C:\\Users\\用户\\下载\\零件.step", FileKind::kOther},
      {"\\\\server\\share", FileKind::kFolder},
      {"\\\\server\\share\\part.step", FileKind::kOther},
      {"\\\\?\\C:\\", FileKind::kFolder},
      {"\\\\?\\C:\\Users", FileKind::kFolder},
      {"\\\\?\\UNC\\server\\share", FileKind::kFolder},
      {"\\\\?\\UNC\\server\\share\\part.step", FileKind::kOther},
  };
  auto it = kEntries.find(path);
  return it == kEntries.end() ? FileKind::kMissing : it->second;
}

TEST(PlanRevealTest, WindowsPathsWithDrivesSharesAndTheLongForm) {
  struct Case {
    std::string path;
    std::string folder;
  };
  // The parent keeps the form of the path it came from: `\\?\C:\Users` opens `\\?\C:\`, not `C:\`.
  // For an item directly on a share the folder is the share itself.
  const Case cases[] = {
      {"C:\\Users\\用户\\下载\\零件.step", "C:\\Users\\用户\\下载"},
      {"C:\\Users", "C:\\"},
      {"C:\\", "C:\\"},
      {"\\\\server\\share\\part.step", "\\\\server\\share"},
      {"\\\\?\\C:\\Users", "\\\\?\\C:\\"},
      {"\\\\?\\UNC\\server\\share\\part.step", "\\\\?\\UNC\\server\\share"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> paths = {c.path};
    std::expected<RevealPlan, std::string> plan =
        PlanReveal(paths, KindInWindows, PathRules::kWindows);
    ASSERT_TRUE(plan.has_value()) << c.path << ": " << plan.error();
    EXPECT_EQ(plan->items, paths);
    EXPECT_EQ(plan->folder, c.folder) << c.path;
  }
}

TEST(PlanRevealTest, RefusesWindowsPathsThatAreNotAbsoluteNormalisedOrAllowed) {
  struct Case {
    std::string path;
    std::string error;
  };
  const std::string kAbsolute = "the path must be absolute";
  const std::string kNotNormal =
      "the path must be normalised (no `.`, `..` or empty elements, `\\` between them)";
  const std::string kName = "the path holds a name Windows does not allow";
  const std::string kDevice = "the path names a device, not a file";
  // Absolute means a drive with a backslash, or a server with a share, so `C:Users`, `\Users` and
  // `\\server` all fall short. `//server/share` does pass as absolute and fails only for its
  // slashes. Device names are refused with an extension too, as in `nul.txt`, and so is a final
  // dot or space, which Windows would strip. Only the last row passes every check of the text and
  // fails in the lookup.
  const Case cases[] = {
      {"Users\\用户", kAbsolute},
      {"C:", kAbsolute},
      {"C:Users", kAbsolute},
      {"\\Users", kAbsolute},
      {"/home/u", kAbsolute},
      {"\\\\server", kAbsolute},
      {"C:/Users", kNotNormal},
      {"C:\\Users/用户", kNotNormal},
      {"//server/share", kNotNormal},
      {"C:\\Users\\", kNotNormal},
      {"C:\\Users\\\\用户", kNotNormal},
      {"C:\\Users\\..\\Windows", kNotNormal},
      {"C:\\.\\Users", kNotNormal},
      {"\\\\?\\C:\\Users\\..\\x", kNotNormal},
      {"C:\\Users\\用户.", kName},
      {"C:\\Users\\用户 ", kName},
      {"C:\\Users\\CON", kName},
      {"C:\\Users\\nul.txt", kName},
      {"C:\\Users\\LPT1.step", kName},
      {"C:\\Users\\a:stream", kName},
      {"C:\\Users\\what?", kName},
      {"C:\\Users\\a\tb", kName},
      {"\\\\.\\COM1", kDevice},
      {"\\??\\C:\\Users", kDevice},
      {"C:\\Users\\用户\\下载\\missing.step", "no such file or folder"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> paths = {c.path};
    std::expected<RevealPlan, std::string> plan =
        PlanReveal(paths, KindInWindows, PathRules::kWindows);
    ASSERT_FALSE(plan.has_value()) << c.path;
    // Only the end is compared, so that each row is pinned to its own reason and cannot pass by
    // being refused for another.
    EXPECT_TRUE(plan.error().ends_with(": " + c.error)) << plan.error();
  }
}

// Windows limits ordinary paths to about 260 characters, which a name of 300 exceeds. Short paths
// stay as they are, a drive path gets the prefix `\\?\`, and a share gets `\\?\UNC\` in place of
// its two leading backslashes. A path that already has the prefix is unchanged, so applying the
// function twice does no harm.
TEST(WindowsPathTest, LongPathsTakeTheExtendedForm) {
  const std::string kLongName(300, 'x');
  EXPECT_EQ(windows_path::ExtendedLengthForm("C:\\short"), "C:\\short");
  EXPECT_EQ(windows_path::ExtendedLengthForm("C:\\" + kLongName + "\\more"),
            "\\\\?\\C:\\" + kLongName + "\\more");
  EXPECT_EQ(windows_path::ExtendedLengthForm("\\\\server\\share\\" + kLongName),
            "\\\\?\\UNC\\server\\share\\" + kLongName);
  EXPECT_EQ(windows_path::ExtendedLengthForm("\\\\?\\C:\\" + kLongName),
            "\\\\?\\C:\\" + kLongName);
}

// Through the real plugin, on the real file system: what is refused never
// reaches the platform.
TEST(RevealItemInDirTest, OnlyCheckedPathsReachThePlatform) {
  // The random number keeps separate runs out of each other's folder. The name goes through
  // `PathFromUtf8` because Windows would read a plain narrow string in its code page and garble
  // the Chinese part.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      PathFromUtf8("显示 reveal-test-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary and closes at the end of the statement, so the file is fully written
  // before a command looks at it.
  std::ofstream(dir / "payload.sh") << "#!/bin/sh\n";
  // Gives the separator of the running system, a backslash on Windows. The paths below must not be
  // refused merely for a wrong slash.
  const std::string separator = Utf8FromPath(std::filesystem::path("/").make_preferred());
  const std::string dir_text = Utf8FromPath(dir);
  BuiltinRegistry registry;
  OpenerPlugin(/*link_handler=*/false).register_commands(registry);
  testing::FakeApp app;
  const std::string file = Utf8FromPath(dir / "payload.sh");
  const std::string command = "plugin:opener|reveal_item_in_dir";

  // A file used as a folder, a detour through `..`, and a name that does not exist. The detour
  // leads back to the existing folder, so only its form can be the reason for the refusal.
  for (const std::string& path :
       {file + separator + "anything",
        dir_text + separator + ".." + separator + Utf8FromPath(dir.filename()),
        Utf8FromPath(dir / "nothing")}) {
    Responder::Reply reply =
        testing::Call(registry, app, command, {{"paths", {path}}});
    EXPECT_FALSE(reply.has_value()) << path;
  }
  // Has to come before the accepted call below, which adds to the same record.
  EXPECT_TRUE(app.fake_platform().revealed.empty());

  Responder::Reply reply =
      testing::Call(registry, app, command, {{"paths", {file}}});
  EXPECT_TRUE(reply.has_value()) << reply.error();
  // The outer list has one entry per request and the inner one the items of that request, so this
  // is one request for one file.
  EXPECT_EQ(app.fake_platform().revealed,
            std::vector<std::vector<std::string>>{{file}});
  // The folder to fall back on is handed over with the request, as the parent of the file.
  EXPECT_EQ(app.fake_platform().revealed_folders,
            std::vector<std::string>{dir_text});
  // The checks above are all EXPECTs, which do not leave the test, so the folder is removed after
  // a failed check too.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace shellkit
