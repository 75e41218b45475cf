/*
 * Checks that the content built into the program equals the files of the source tree, which are
 * read again at run time. Sources pass through WithOrigin first, because the embedded copies hold
 * the configured origin where the sources hold a token. The start page files are fetched through
 * LoadAsset, while the page scripts and the icon come from their own accessors. Hand-made tables
 * with bad entries cover the cases in which LoadAsset must refuse.
 */
#include "shellkit/assets/assets.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

#include "native/local_content.h"
#include "native/page_scripts.h"
#include "native/window_icon.h"

namespace {

constexpr std::string_view kOriginToken = "__OV_PRODUCT_ORIGIN__";
constexpr std::string_view kVariantToken = "__OV_PRODUCT_VARIANT__";

std::string ReadSourceFile(const std::string& relative_path) {
  // Binary mode keeps the bytes as they are on disk, which the comparisons with embedded data rely
  // on.
  std::ifstream in(std::string(OV_TEST_SOURCE_ROOT) + "/" + relative_path,
                   std::ios::binary);
  // This check does not stop the test: an unreadable file is reported by its path and then reads
  // as empty text.
  EXPECT_TRUE(in) << relative_path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string WithOrigin(std::string text) {
  for (auto at = text.find(kOriginToken); at != std::string::npos;
       at = text.find(kOriginToken, at)) {
    text.replace(at, kOriginToken.size(), OV_TEST_PRODUCT_ORIGIN);
    // The search goes on after the inserted origin, so replaced text is never scanned again and
    // the loop ends even if the origin held the token.
    at += std::string_view(OV_TEST_PRODUCT_ORIGIN).size();
  }
  return text;
}

std::size_t Count(std::string_view text, std::string_view token) {
  std::size_t count = 0;
  for (auto at = text.find(token); at != std::string_view::npos;
       at = text.find(token, at + token.size())) {
    ++count;
  }
  return count;
}

struct LocalFileCase {
  // Serves both as the address to request and, with "src" in front, as the file to compare with:
  // "/main.js" is checked against src/main.js.
  const char* url_path;
  const char* content_type;
  // GoogleTest finds this through argument-dependent lookup and prints the path for a case instead
  // of its raw bytes.
  friend void PrintTo(const LocalFileCase& c, std::ostream* os) {
    *os << c.url_path;
  }
};

class LocalContentTest : public testing::TestWithParam<LocalFileCase> {};

TEST_P(LocalContentTest, ServesSourceFileWithItsContentType) {
  const auto asset =
      shellkit::LoadAsset(orvane::LocalContent(), GetParam().url_path);
  ASSERT_TRUE(asset.has_value());
  EXPECT_EQ(asset->content_type, GetParam().content_type);
  EXPECT_EQ(asset->bytes, WithOrigin(ReadSourceFile(std::string("src") +
                                                    GetParam().url_path)));
}

INSTANTIATE_TEST_SUITE_P(
    StartPage, LocalContentTest,
    testing::Values(LocalFileCase{"/index.html", "text/html;charset=utf-8"},
                    LocalFileCase{"/main.js", "text/javascript;charset=utf-8"},
                    LocalFileCase{"/styles.css", "text/css;charset=utf-8"},
                    LocalFileCase{"/assets/javascript.svg", "image/svg+xml"},
                    LocalFileCase{"/assets/shell.svg", "image/svg+xml"},
                    LocalFileCase{"/assets/shell-icon-square.svg",
                                  "image/svg+xml"},
                    LocalFileCase{"/assets/orvane-square.png", "image/png"},
                    LocalFileCase{"/assets/orvane-mark.svg", "image/svg+xml"}));

TEST(LocalContentTableTest, HoldsExactlyTheEightStartPageFiles) {
  // The suite above only visits the files it lists. The exact count makes a ninth embedded file
  // fail here until it gets a case there too.
  EXPECT_EQ(orvane::LocalContent().files.size(), 8u);
}

TEST(LocalContentTableTest, RootAndEmptyPathServeTheIndexPage) {
  const auto index = shellkit::LoadAsset(orvane::LocalContent(), "/index.html");
  ASSERT_TRUE(index.has_value());
  for (const std::string_view path : {"/", ""}) {
    const auto asset = shellkit::LoadAsset(orvane::LocalContent(), path);
    ASSERT_TRUE(asset.has_value()) << "'" << path << "'";
    EXPECT_EQ(asset->bytes, index->bytes);
  }
}

TEST(LocalContentTableTest, IndexLinksToTheConfiguredProductionOrigin) {
  const auto index = shellkit::LoadAsset(orvane::LocalContent(), "/index.html");
  ASSERT_TRUE(index.has_value());
  // Both quotes are part of the search, so the link must be exactly the origin; one with a path or
  // a trailing slash added would not match.
  EXPECT_NE(
      index->bytes.find(std::string("href=\"") + OV_TEST_PRODUCT_ORIGIN + "\""),
      std::string::npos);
  EXPECT_EQ(index->bytes.find(kOriginToken), std::string::npos);
}

TEST(LocalContentTableTest, UnknownPathsAreNotFound) {
  // Lookup is exact: a missing leading slash, a directory and a trailing slash each have to miss,
  // even where a similar path exists.
  for (const std::string_view path :
       {"/missing.html", "index.html", "/assets/", "/main.js/"}) {
    EXPECT_FALSE(shellkit::LoadAsset(orvane::LocalContent(), path).has_value())
        << path;
  }
}

TEST(LocalContentTableTest, MainScriptDigestIsSha256OfMainJs) {
  // The digest must cover the script with the origin written in, since those are the bytes served.
  // A hash of the raw source would differ as soon as the script holds the token.
  const std::string script = WithOrigin(ReadSourceFile("src/main.js"));
  g_autoptr(GChecksum) checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(script.data()),
                    static_cast<gssize>(script.size()));
  guint8 digest[32];
  // Goes in as the buffer's capacity and comes back as the number of bytes written, which is what
  // gets encoded.
  gsize digest_size = sizeof(digest);
  g_checksum_get_digest(checksum, digest, &digest_size);
  g_autofree gchar* base64 = g_base64_encode(digest, digest_size);
  // The expected form is a Content-Security-Policy hash source, in which the single quotes are
  // part of the value.
  EXPECT_EQ(orvane::LocalContent().main_script_digest,
            std::string("'sha256-") + base64 + "'");
}

TEST(LoadAssetTest, CorruptEntryIsNotServed) {
  const shellkit::EmbeddedFile files[] = {
      {"/garbage.txt", "not a brotli stream", 5},
  };
  const shellkit::EmbeddedAssets assets{files, ""};
  EXPECT_FALSE(shellkit::LoadAsset(assets, "/garbage.txt").has_value());
}

TEST(LoadAssetTest, EntryWithWrongRecordedSizeIsNotServed) {
  const auto& real = orvane::LocalContent().files.front();
  // The compressed data is genuine and only the recorded size is off by one, in each direction, so
  // a refusal can come from nothing but the size check.
  for (const std::size_t size : {real.size - 1, real.size + 1}) {
    const shellkit::EmbeddedFile files[] = {
        {real.path, real.brotli_data, size}};
    const shellkit::EmbeddedAssets assets{files, ""};
    EXPECT_FALSE(shellkit::LoadAsset(assets, real.path).has_value()) << size;
  }
}

struct ContentTypeCase {
  const char* path;
  const char* content_type;
  friend void PrintTo(const ContentTypeCase& c, std::ostream* os) {
    *os << c.path;
  }
};

class ContentTypeTest : public testing::TestWithParam<ContentTypeCase> {};

TEST_P(ContentTypeTest, FollowsTheExtension) {
  EXPECT_EQ(shellkit::ContentTypeForPath(GetParam().path),
            GetParam().content_type);
}

// Besides plain lookups, these cases fix three rules: "/LOGO.PNG" matches regardless of case, the
// unknown ".xyz" falls back to the generic binary type, and the dot in "/v1.2/README" belongs to a
// directory and is no extension.
INSTANTIATE_TEST_SUITE_P(
    Extensions, ContentTypeTest,
    testing::Values(
        ContentTypeCase{"/data/app.json", "application/json;charset=utf-8"},
        ContentTypeCase{"/favicon.ico", "image/x-icon"},
        ContentTypeCase{"/fonts/inter.woff2", "font/woff2"},
        ContentTypeCase{"/engine.wasm", "application/wasm"},
        ContentTypeCase{"/LOGO.PNG", "image/png"},
        ContentTypeCase{"/module.mjs", "text/javascript;charset=utf-8"},
        ContentTypeCase{"/archive.xyz", "application/octet-stream"},
        ContentTypeCase{"/v1.2/README", "application/octet-stream"}));

struct PageScriptCase {
  // A function pointer, so the script is fetched when the test runs and not while the cases are
  // being registered.
  std::string_view (*script)();
  const char* file;
  bool carries_variant;
  friend void PrintTo(const PageScriptCase& c, std::ostream* os) {
    *os << c.file;
  }
};

class PageScriptTest : public testing::TestWithParam<PageScriptCase> {};

TEST_P(PageScriptTest, IsTheSourceWithTheOriginWrittenIn) {
  const std::string source =
      ReadSourceFile(std::string("native/scripts/") + GetParam().file);
  const std::string_view embedded = GetParam().script();
  EXPECT_EQ(embedded, WithOrigin(source));
  EXPECT_EQ(Count(embedded, kOriginToken), 0u);
  // Unlike the origin, the variant token must still be in the embedded script. The equal counts on
  // the next line would also hold if source and copy had both lost it, so the flag states which
  // scripts need it.
  EXPECT_EQ(Count(embedded, kVariantToken) > 0, GetParam().carries_variant);
  EXPECT_EQ(Count(embedded, kVariantToken), Count(source, kVariantToken));
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, PageScriptTest,
    testing::Values(
        PageScriptCase{orvane::SingleTabGuardScript, "single-tab-guard.js",
                       true},
        PageScriptCase{orvane::LauncherTrimScript, "launcher-trim.js", true},
        PageScriptCase{orvane::IconNudgeScript, "icon-nudge.js", false}));

TEST(WindowIconTest, IsTheRawIconFileAndNotBlank) {
  const auto icon = orvane::WindowIconRgba();
  const std::string file =
      ReadSourceFile("native/icons-3dshape/window-icon-32x32.rgba");
  EXPECT_EQ(
      std::string_view(reinterpret_cast<const char*>(icon.data()), icon.size()),
      file);
  bool any_visible = false;
  // Pixels are four bytes with alpha last, so the loop reads bytes 3, 7, 11 and so on. A fully
  // transparent icon would pass the comparison with its file and fail only here.
  for (std::size_t alpha = 3; alpha < icon.size(); alpha += 4) {
    any_visible = any_visible || icon[alpha] != 0;
  }
  EXPECT_TRUE(any_visible);
}

}  // namespace
