// The capability policy on tables of its own: grants add up, nothing else is
// given, and a bad pattern is caught when the table is compiled.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "shellkit/core/page_capabilities.h"

namespace shellkit {
namespace {

using std::string_view_literals::operator""sv;

TEST(CapabilityPolicyTest, AnEmptyTableGrantsNothing) {
  CapabilityPolicy policy = CapabilityPolicy::Build(CapabilityTable{}).value();
  EXPECT_FALSE(policy.Grants(Capability::kPointerLock, "https://a.example.test/"));
}

TEST(CapabilityPolicyTest, EachGrantCoversOnlyItsPagesAndCapabilities) {
  constexpr std::array kMaps = {"https://maps.example.test/*"sv};
  constexpr std::array kCad = {"https://cad.example.test/*"sv, "https://*.cad.example.test/*"sv};
  constexpr std::array kWhere = {Capability::kGeolocation};
  constexpr std::array kCadNeeds = {Capability::kPointerLock, Capability::kClipboardRead};
  const std::array<CapabilityGrant, 2> grants = {{{kMaps, kWhere}, {kCad, kCadNeeds}}};
  CapabilityPolicy policy = CapabilityPolicy::Build({.grants = grants}).value();

  EXPECT_TRUE(policy.Grants(Capability::kGeolocation, "https://maps.example.test/x"));
  EXPECT_FALSE(policy.Grants(Capability::kPointerLock, "https://maps.example.test/x"));
  EXPECT_TRUE(policy.Grants(Capability::kPointerLock, "https://cad.example.test/"));
  EXPECT_TRUE(policy.Grants(Capability::kClipboardRead, "https://v2.cad.example.test/m"));
  EXPECT_FALSE(policy.Grants(Capability::kGeolocation, "https://cad.example.test/"));
  EXPECT_FALSE(policy.Grants(Capability::kPointerLock, "https://example.test/"));
  EXPECT_FALSE(policy.Grants(Capability::kPointerLock, "not an address"));
}

TEST(CapabilityPolicyTest, AnUnknownRequestIsNeverGrantedEvenWhenListed) {
  constexpr std::array kAll = {"https://*/*"sv};
  constexpr std::array kUnknown = {Capability::kUnknown};
  const std::array<CapabilityGrant, 1> grants = {{{kAll, kUnknown}}};
  CapabilityPolicy policy = CapabilityPolicy::Build({.grants = grants}).value();
  EXPECT_FALSE(policy.Grants(Capability::kUnknown, "https://a.example.test/"));
}

TEST(CapabilityPolicyTest, AnInvalidPagePatternFailsTheBuild) {
  constexpr std::array kBad = {"https://a.example.test/:id"sv};
  constexpr std::array kSome = {Capability::kPointerLock};
  const std::array<CapabilityGrant, 1> grants = {{{kBad, kSome}}};
  auto policy = CapabilityPolicy::Build({.grants = grants});
  ASSERT_FALSE(policy.has_value());
  EXPECT_NE(policy.error().find("https://a.example.test/:id"), std::string::npos);
}

TEST(CapabilityPolicyTest, PermissionQueryNamesMapToCapabilities) {
  struct Case {
    std::string_view name;
    std::optional<Capability> capability;
  };
  const Case cases[] = {
      {"geolocation", Capability::kGeolocation},
      {"notifications", Capability::kNotifications},
      {"push", Capability::kNotifications},
      {"camera", Capability::kCamera},
      {"microphone", Capability::kMicrophone},
      {"clipboard-read", Capability::kClipboardRead},
      {"display-capture", Capability::kScreenCapture},
      {"pointer-lock", Capability::kPointerLock},
      {"clipboard-write", std::nullopt},
      {"Geolocation", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CapabilityFromPermissionName(c.name), c.capability) << c.name;
  }
}

}  // namespace
}  // namespace shellkit
