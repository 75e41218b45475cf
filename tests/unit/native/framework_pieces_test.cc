#include <gtest/gtest.h>

#include "native/app_config.h"
#include "native/build_settings.h"
#include "shellkit/core/app.h"
#include "shellkit/core/app_id.h"
#include "shellkit/core/data_directory.h"
#include "shellkit/core/semver.h"
#include "shellkit/core/utf8_path.h"

namespace shellkit {
namespace {

TEST(DataDirectoryTest, RelativeSettingsGoUnderTheDataFolderAndLabel) {
  struct Case {
    std::string setting;
    std::optional<std::filesystem::path> data_folder;
    std::string expected;
  };
#ifdef _WIN32
  const std::filesystem::path kLocal = PathFromUtf8("C:\\Users\\澄岳\\AppData\\Local");
  const std::vector<Case> cases = {
      {"orvane-session-3dshape", kLocal,
       "C:\\Users\\澄岳\\AppData\\Local\\main\\orvane-session-3dshape"},
      {"嵌套\\目录", kLocal, "C:\\Users\\澄岳\\AppData\\Local\\main\\嵌套\\目录"},
      {"D:\\profile", kLocal, "D:\\profile"},
      {"..\\escape", kLocal, "..\\escape"},
      {"a\\..\\b", kLocal, "a\\..\\b"},
      {"orvane-session-3dshape", std::nullopt, "orvane-session-3dshape"},
      {"orvane-session-3dshape", std::filesystem::path(), "orvane-session-3dshape"},
  };
#else
  const std::vector<Case> cases = {
      {"orvane-session-3dshape", "/home/u/.local/share",
       "/home/u/.local/share/main/orvane-session-3dshape"},
      {"nested/dir", "/data", "/data/main/nested/dir"},
      {"嵌套/目录", "/home/澄岳", "/home/澄岳/main/嵌套/目录"},
      {"/abs/profile", "/data", "/abs/profile"},
      {"../escape", "/data", "../escape"},
      {"a/../b", "/data", "a/../b"},
      {"orvane-session-3dshape", std::nullopt, "orvane-session-3dshape"},
      {"orvane-session-3dshape", std::filesystem::path(), "orvane-session-3dshape"},
  };
#endif
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8FromPath(ResolveDataDirectory(PathFromUtf8(c.setting), "main", c.data_folder)),
              c.expected)
        << c.setting;
  }
}

TEST(AppIdTest, DerivedIdIsAValidDesktopApplicationId) {
  EXPECT_EQ(ApplicationIdFromIdentifier("com.orvane1.orvane-shell.3dshape"),
            "com.orvane1.orvane_shell._3dshape");
  EXPECT_EQ(ApplicationIdFromIdentifier("org.example.App"), "org.example.App");
  EXPECT_EQ(ApplicationIdFromIdentifier("9a.b c"), "_9a.b_c");
}

// The desktop entry, icons and AppStream metadata are named after the build
// setting ORVANE_APP_ID; the window must carry the same id for the desktop to
// match it to them.
TEST(AppIdTest, DesktopFilesUseTheIdTheProgramDerives) {
  EXPECT_EQ(ApplicationIdFromIdentifier(orvane::AppConfiguration().identity.identifier),
            orvane::build::kApplicationId);
}

TEST(SemVerTest, ParsesValidVersionsAndRefusesOthers) {
  std::expected<SemVer, std::string> v = ParseSemVer("0.1.0");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->major, 0u);
  EXPECT_EQ(v->minor, 1u);
  EXPECT_EQ(v->patch, 0u);
  std::expected<SemVer, std::string> full = ParseSemVer("1.2.3-rc.1+build.5");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->pre_release, "rc.1");
  EXPECT_EQ(full->build, "build.5");
  for (std::string bad : {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.2.x", "1.2.3-", "1.2.3-01",
                          "1.2.3+", "v1.2.3", " 1.2.3", "99999999999999999999.0.0"}) {
    EXPECT_FALSE(ParseSemVer(bad)) << bad;
  }
}

TEST(ContextTest, TheShippedConfigurationBuildsAndABadVersionFails) {
  std::expected<AppContext, std::string> context = BuildContext(orvane::AppConfiguration());
  ASSERT_TRUE(context) << context.error();
  EXPECT_EQ(context->version.minor, 1u);
  ASSERT_EQ(context->config.windows.size(), 1u);
  const WindowConfig& main = context->config.windows[0];
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.title, "澄岳3DCAD-智能设计");
  EXPECT_EQ(main.width, 800);
  EXPECT_EQ(main.height, 600);
  EXPECT_EQ(context->config.icons.window_icon_rgba.size(), 4096u);

  AppConfig broken = orvane::AppConfiguration();
  broken.identity.version = "0.1";
  std::expected<AppContext, std::string> failed = BuildContext(broken);
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().find("version"), std::string::npos);
}

}  // namespace
}  // namespace shellkit
