/*
 * Sends path commands through a command registry to a fake app and compares the JSON answers with
 * tables of cases. The native path rules pick the table at compile time, so a build checks either
 * the POSIX or the Windows answers, never both. The fixture gives the fake platform its user
 * folders before a test starts, and the folder-name command is checked against those. Resolving
 * relative parts depends on the working folder instead: that of the process for the command, an
 * argument for the POSIX function called directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "shellkit/core/path_rules.h"
#include "shellkit/core/plugins/core_modules.h"
#include "shellkit/core/posix_path.h"
#include "shellkit/core/utf8_path.h"
#include "tests/unit/fakes/call.h"
#include "tests/unit/fakes/fake_app.h"

namespace shellkit {
namespace {

using testing::Call;
using testing::FakeApp;

// The identifier becomes a folder name in the answers for the application's own folders:
// `app_config` is expected as the config folder followed by `com.example.shell`.
AppConfig ConfigWithIdentifier() {
  AppConfig config;
  config.identity.identifier = "com.example.shell";
  return config;
}

// The user's folders as the platform reports them on each system.
std::map<std::string, std::string> UserFolders() {
  // The cache folder ends in a separator in both tables, which must not be doubled when more is
  // joined to it: `/home/u/.cache/` leads to `/home/u/.cache/com.example.shell`.
  if constexpr (kNativePathRules == PathRules::kPosix) {
    return {
        {"download", "/home/u/Downloads"},
        {"config", "/home/u/.config"},
        {"data", "/home/u/.local/share"},
        {"cache", "/home/u/.cache/"},
    };
  } else {
    // Config and data are the same folder here, and the cache lies on a network share, so joining
    // has to keep the leading `\\server\home`.
    return {
        {"download", "C:\\Users\\用户\\Downloads"},
        {"config", "C:\\Users\\用户\\AppData\\Roaming"},
        {"data", "C:\\Users\\用户\\AppData\\Roaming"},
        {"cache", "\\\\server\\home\\cache\\"},
    };
  }
}

class PathModuleTest : public ::testing::Test {
 protected:
  PathModuleTest() : app_(ConfigWithIdentifier()) {
    CoreModulesPlugin().register_commands(registry_);
    for (const auto& [name, folder] : UserFolders()) {
      // Folders are set after the app was built, so they have to be looked up when a command runs.
      // A name left out, such as `music`, is unavailable, and a refusal test relies on that.
      app_.fake_platform().directories[name] = folder;
    }
  }

  BuiltinRegistry registry_;
  FakeApp app_;
};

// One row of a table. `command` is the part after `plugin:path|` and only a view, so it needs text
// that outlives the row, such as a literal. What `expected` means depends on the test: the answer
// itself, the key of the refused argument, or a piece of the error message.
struct PathCase {
  std::string_view command;
  Json args;
  Json expected;
};

// Expected answers are those of Node's path.posix (POSIX systems) or
// path.win32 (Windows) for the same input.
std::vector<PathCase> NodeAnswerCases() {
  if constexpr (kNativePathRules == PathRules::kPosix) {
    // Join and resolve differ in two ways. Join takes `/b` after `a` as one more part and gives
    // `a/b`, while resolve starts again at it, so `a`, `/b`, `c` gives `/b/c`. Join also keeps a
    // final slash (`/a/c/`) that resolve drops (`/a/c`). In normalize, `..//a/../..` loses `a` to
    // the `..` after it and keeps the other two, hence `../..`.
    return {
        {"basename", {{"path", "/foo/bar/baz.html"}}, "baz.html"},
        {"basename", {{"path", "/foo/bar/baz.html/"}, {"ext", ".html"}}, "baz"},
        {"basename", {{"path", "aaa/bbb"}, {"ext", "bbb"}}, "bbb"},
        {"basename", {{"path", "a.html"}, {"ext", "html"}}, "a."},
        {"basename", {{"path", "///"}}, ""},
        // Found by fuzzing against path.posix: its answers at the edges.
        {"basename", {{"path", "/"}, {"ext", "3"}}, "/"},
        {"basename", {{"path", ".."}, {"ext", ".."}}, ""},
        {"basename", {{"path", "a"}, {"ext", "a"}}, ""},
        {"basename", {{"path", "/foo/bar/tml/"}, {"ext", ".html"}}, "tml/"},
        {"basename", {{"path", "/a/b"}, {"ext", "b"}}, "b"},
        {"dirname", {{"path", "/a/b/"}}, "/a"},
        {"dirname", {{"path", "a//b"}}, "a/"},
        {"dirname", {{"path", "//a"}}, "//"},
        {"dirname", {{"path", "/a"}}, "/"},
        {"dirname", {{"path", "a/"}}, "."},
        {"dirname", {{"path", ""}}, "."},
        {"dirname", {{"path", "../x/"}}, ".."},
        {"extname", {{"path", "/a/b.tar.gz/"}}, ".gz"},
        {"extname", {{"path", "a.b.c"}}, ".c"},
        {"extname", {{"path", "x/.bashrc"}}, ""},
        {"extname", {{"path", ".."}}, ""},
        {"extname", {{"path", "..."}}, "."},
        {"extname", {{"path", "a."}}, "."},
        {"extname", {{"path", "noext"}}, ""},
        {"is_absolute", {{"path", "/x"}}, true},
        {"is_absolute", {{"path", "x/y"}}, false},
        {"is_absolute", {{"path", ""}}, false},
        {"normalize",
         {{"path", "/foo/bar//baz/asdf/quux/.."}},
         "/foo/bar/baz/asdf"},
        {"normalize", {{"path", "..//a/../.."}}, "../.."},
        {"normalize", {{"path", "a/./b/"}}, "a/b/"},
        {"normalize", {{"path", "./"}}, "./"},
        {"normalize", {{"path", ""}}, "."},
        {"normalize", {{"path", "/../x"}}, "/x"},
        {"normalize", {{"path", "//a"}}, "/a"},
        {"join", {{"paths", Json::array()}}, "."},
        {"join", {{"paths", {"", ""}}}, "."},
        {"join", {{"paths", {"/a", "b", "../c/"}}}, "/a/c/"},
        {"join", {{"paths", {"a", "/b"}}}, "a/b"},
        {"join", {{"paths", {"..", "x"}}}, "../x"},
        {"resolve", {{"paths", {"/a", "b", "../c/"}}}, "/a/c"},
        {"resolve", {{"paths", {"a", "/b", "c"}}}, "/b/c"},
        {"resolve", {{"paths", {"/a/..", ".."}}}, "/"},
    };
  } else {
    // `C:x` is relative to the current folder of drive C, so it is not absolute and `C:..\x` keeps
    // its `..`, while `C:\..\..\x` stops at the root and gives `C:\x`. A share such as
    // `\\server\share` acts as a root that dirname and normalize do not climb above. Resolve works
    // from the right: for `D:\a`, `C:x`, `D:y` the last part settles the drive, `C:x` is passed
    // over as another drive, and `D:\a` completes the answer to `D:\a\y`.
    return {
        {"basename", {{"path", "C:\\Users\\用户\\零件.step"}}, "零件.step"},
        {"basename", {{"path", "C:\\a\\b.html\\"}, {"ext", ".html"}}, "b"},
        {"basename", {{"path", "C:"}}, ""},
        {"basename", {{"path", "C:\\"}}, ""},
        {"basename", {{"path", "\\\\server\\share\\x.txt"}}, "x.txt"},
        {"dirname", {{"path", "C:\\a\\b\\"}}, "C:\\a"},
        {"dirname", {{"path", "C:\\a"}}, "C:\\"},
        {"dirname", {{"path", "C:a"}}, "C:"},
        {"dirname", {{"path", "\\\\server\\share\\x"}}, "\\\\server\\share\\"},
        {"dirname", {{"path", "\\\\server\\share"}}, "\\\\server\\share"},
        {"dirname", {{"path", "a/b\\c"}}, "a/b"},
        {"dirname", {{"path", "\\\\?\\C:\\a"}}, "\\\\?\\C:\\"},
        {"extname", {{"path", "C:\\a\\b.tar.gz\\"}}, ".gz"},
        {"extname", {{"path", "C:.bashrc"}}, ""},
        {"extname", {{"path", "a\\b.c/"}}, ".c"},
        {"is_absolute", {{"path", "C:\\x"}}, true},
        {"is_absolute", {{"path", "C:/x"}}, true},
        {"is_absolute", {{"path", "C:x"}}, false},
        {"is_absolute", {{"path", "\\\\server\\share"}}, true},
        {"is_absolute", {{"path", "/x"}}, true},
        {"is_absolute", {{"path", "x\\y"}}, false},
        {"is_absolute", {{"path", "\\\\?\\C:\\x"}}, true},
        {"normalize",
         {{"path", "C:/foo/bar//baz/..\\quux/"}},
         "C:\\foo\\bar\\quux\\"},
        {"normalize", {{"path", "C:\\..\\..\\x"}}, "C:\\x"},
        {"normalize", {{"path", "C:..\\x"}}, "C:..\\x"},
        {"normalize",
         {{"path", "//server/share/a/../.."}},
         "\\\\server\\share\\"},
        {"normalize", {{"path", "\\\\?\\C:\\a\\..\\b"}}, "\\\\?\\C:\\b"},
        // Relative texts that Windows would read as a drive or a device.
        {"normalize", {{"path", "a/../C:x"}}, ".\\C:x"},
        {"normalize", {{"path", "CON:x"}}, ".\\CON:x"},
        {"normalize", {{"path", ""}}, "."},
        {"join", {{"paths", {"C:\\a", "b", "..\\c/"}}}, "C:\\a\\c\\"},
        {"join",
         {{"paths", {"//server", "share", "x"}}},
         "\\\\server\\share\\x"},
        {"join", {{"paths", {"/", "/x"}}}, "\\x"},
        {"join", {{"paths", {"a", "C:\\b"}}}, ".\\a\\C:\\b"},
        {"resolve", {{"paths", {"C:\\a", "b", "../c/"}}}, "C:\\a\\c"},
        {"resolve",
         {{"paths", {"a", "\\\\server\\share\\b", "c"}}},
         "\\\\server\\share\\b\\c"},
        {"resolve", {{"paths", {"D:\\a", "C:x", "D:y"}}}, "D:\\a\\y"},
        // Drive-relative on a drive the working folder is not on: from
        // that drive's root.
        {"resolve", {{"paths", {"Q:x", "y"}}}, "Q:\\x\\y"},
    };
  }
}

TEST_F(PathModuleTest, AnswersLikeNodeWithThePlatformsPathRules) {
  for (const PathCase& c : NodeAnswerCases()) {
    std::string command = "plugin:path|" + std::string(c.command);
    Responder::Reply reply = Call(registry_, app_, command, c.args);
    // A refusal ends the test at once, since there is no answer to compare. A wrong answer is only
    // recorded, and the remaining rows still run.
    ASSERT_TRUE(reply.has_value())
        << command << " " << c.args << ": " << reply.error();
    EXPECT_EQ(*reply, c.expected) << command << " " << c.args;
  }
}

// Calls the POSIX function directly with a given working folder, so it does not depend on the
// native rules or on where the test runs. From `/home/u/work`, `x/y` leads to `/home/u/work/x/y`,
// and `../z` replaces `y` with `z`.
TEST(PosixPathTest, ResolveStartsRelativePartsFromTheWorkingFolder) {
  const std::string kParts[] = {"x/y", "../z"};
  EXPECT_EQ(posix_path::Resolve(kParts, "/home/u/work"), "/home/u/work/x/z");
  // A relative working folder is used as it is, so the result stays relative too.
  EXPECT_EQ(posix_path::Resolve(kParts, "rel"), "rel/x/z");
  // Without parts the working folder itself is the answer, less its final slash.
  EXPECT_EQ(posix_path::Resolve({}, "/srv/"), "/srv");
}

TEST_F(PathModuleTest, ResolveOfRelativePartsUsesTheProcessWorkingFolder) {
  Responder::Reply reply = Call(registry_, app_, "plugin:path|resolve",
                                {{"paths", {"sub", "file.txt"}}});
  ASSERT_TRUE(reply.has_value()) << reply.error();
  // The expected text is worked out from the working folder after the call, so nothing may change
  // that folder in between.
  EXPECT_EQ(*reply,
            Utf8FromPath(std::filesystem::current_path() / "sub" / "file.txt"));
}

TEST_F(PathModuleTest, RefusesMissingOrMistypedArguments) {
  // Here `expected` is the key the error has to name. In the third row `path` is fine and only
  // `ext` has the wrong type; in the last, a single null among the parts gets the whole `paths`
  // argument refused.
  const PathCase kCases[] = {
      {"basename", Json::object(), "path"},
      {"dirname", {{"path", 3}}, "path"},
      {"basename", {{"path", "a"}, {"ext", 1}}, "ext"},
      {"join", {{"paths", "a/b"}}, "paths"},
      {"resolve", {{"paths", {"a", nullptr}}}, "paths"},
  };
  for (const PathCase& c : kCases) {
    std::string command = "plugin:path|" + std::string(c.command);
    Responder::Reply reply = Call(registry_, app_, command, c.args);
    ASSERT_FALSE(reply.has_value()) << command << " " << c.args;
    EXPECT_TRUE(reply.error().starts_with("invalid args `" +
                                          c.expected.get<std::string>() +
                                          "` for command `" + command + "`"))
        << reply.error();
  }
}

// The command field is unused in these rows, because the test sends them all to
// `resolve_directory`.
std::vector<PathCase> UserFolderCases() {
  if constexpr (kNativePathRules == PathRules::kPosix) {
    // An application folder is the user's folder followed by the identifier, and `app_log` adds
    // `logs` below the data folder. The optional `path` comes last: `app_data` with `db/x` gives
    // `/home/u/.local/share/com.example.shell/db/x`.
    return {
        {"", {{"directory", "download"}}, "/home/u/Downloads"},
        {"",
         {{"directory", "download"}, {"path", "parts/a.step"}},
         "/home/u/Downloads/parts/a.step"},
        {"", {{"directory", "config"}, {"path", ""}}, "/home/u/.config"},
        {"",
         {{"directory", "app_config"}},
         "/home/u/.config/com.example.shell"},
        {"",
         {{"directory", "app_data"}, {"path", "db/x"}},
         "/home/u/.local/share/com.example.shell/db/x"},
        {"", {{"directory", "app_cache"}}, "/home/u/.cache/com.example.shell"},
        {"",
         {{"directory", "app_log"}},
         "/home/u/.local/share/com.example.shell/logs"},
    };
  } else {
    // The identifier is joined before `path` is applied. For `app_cache` with `../x` the `..`
    // therefore takes `com.example.shell` off again and leaves `\\server\home\cache\x`. Forward
    // slashes in `path` come out as backslashes.
    return {
        {"", {{"directory", "download"}}, "C:\\Users\\用户\\Downloads"},
        {"",
         {{"directory", "download"}, {"path", "零件/a.step"}},
         "C:\\Users\\用户\\Downloads\\零件\\a.step"},
        {"",
         {{"directory", "app_config"}},
         "C:\\Users\\用户\\AppData\\Roaming\\com.example.shell"},
        {"",
         {{"directory", "app_log"}},
         "C:\\Users\\用户\\AppData\\Roaming\\com.example.shell\\logs"},
        {"",
         {{"directory", "app_cache"}, {"path", "../x"}},
         "\\\\server\\home\\cache\\x"},
    };
  }
}

TEST_F(PathModuleTest, ResolveDirectoryMapsFolderNamesThroughThePlatform) {
  for (const PathCase& c : UserFolderCases()) {
    Responder::Reply reply =
        Call(registry_, app_, "plugin:path|resolve_directory", c.args);
    ASSERT_TRUE(reply.has_value()) << c.args << ": " << reply.error();
    EXPECT_EQ(*reply, c.expected) << c.args;
  }
}

TEST_F(PathModuleTest,
       ResolveDirectoryRefusesUnknownUnavailableAndNumberedFolders) {
  // Here `expected` is a piece of the message, found anywhere in it. An unknown name and a known
  // one without a folder get the same text, and so do a missing and a mistyped `directory`.
  const PathCase kCases[] = {
      {"", {{"directory", "nowhere"}}, "is not known on this system"},
      // Known name, but the platform has no such folder.
      {"", {{"directory", "music"}}, "is not known on this system"},
      {"", {{"directory", "app_local_data"}}, "is not known on this system"},
      {"", {{"directory", 7}}, "expected a folder name"},
      {"", Json::object(), "expected a folder name"},
      {"", {{"directory", "download"}, {"path", 2}}, "expected a text"},
  };
  for (const PathCase& c : kCases) {
    Responder::Reply reply =
        Call(registry_, app_, "plugin:path|resolve_directory", c.args);
    // The answer in the message is read only when the assertion fails, which is just when there is
    // one.
    ASSERT_FALSE(reply.has_value()) << c.args << " gave " << *reply;
    EXPECT_NE(reply.error().find(c.expected.get<std::string>()),
              std::string::npos)
        << reply.error();
  }
}

}  // namespace
}  // namespace shellkit
