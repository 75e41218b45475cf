#include "shellkit/core/file_accept.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace shellkit {
namespace {

struct AcceptCase {
  const char* accept;
  std::vector<std::string> extensions;
};

TEST(AcceptedExtensionsTest, TakesPlainExtensionsOnly) {
  const AcceptCase cases[] = {
      {".step,.stp", {"step", "stp"}},
      {" .STEP , .Stp\t,\n.iges ", {"step", "stp", "iges"}},
      {".step,.STEP,.step", {"step"}},
      {".x_t,.tar.gz", {"x_t", "tar.gz"}},
      {"model/step,image/*,.stl", {"stl"}},
      {"image/png", {}},
      {"", {}},
      {",,,", {}},
      {".", {}},
      {"step", {}},
      {".*,.st?,.[ab],./x,.a\\b,.a b", {}},
      {".a\x01" "b,.ok", {"ok"}},
      {".模型,.stl", {"模型", "stl"}},
  };
  for (const AcceptCase& c : cases) {
    EXPECT_EQ(AcceptedExtensions(c.accept), c.extensions) << "accept=\"" << c.accept << '"';
  }
}

TEST(AcceptedExtensionsTest, BoundsWhatAPageCanAsk) {
  EXPECT_EQ(AcceptedExtensions("." + std::string(kMaxExtensionBytes, 'a')),
            std::vector<std::string>{std::string(kMaxExtensionBytes, 'a')});
  EXPECT_TRUE(AcceptedExtensions("." + std::string(kMaxExtensionBytes + 1, 'a')).empty());

  std::string many;
  for (int i = 0; i < 1000; ++i) many += ".e" + std::to_string(i) + ",";
  const std::vector<std::string> kept = AcceptedExtensions(many);
  ASSERT_EQ(kept.size(), kMaxAcceptedExtensions);
  EXPECT_EQ(kept.front(), "e0");
  EXPECT_EQ(kept.back(), "e" + std::to_string(kMaxAcceptedExtensions - 1));
}

TEST(AcceptedExtensionsTest, LabelNamesEachExtension) {
  EXPECT_EQ(AcceptedExtensionsLabel({"step", "stp"}), ".step, .stp");
  EXPECT_EQ(AcceptedExtensionsLabel({}), "");
}

}  // namespace
}  // namespace shellkit
