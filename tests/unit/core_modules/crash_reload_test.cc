// When a page whose web process ended is loaded again by itself.
#include "shellkit/core/crash_reload.h"

#include <gtest/gtest.h>

namespace shellkit {
namespace {

using std::chrono::seconds;
using Clock = CrashReloadPolicy::Clock;

TEST(CrashReloadPolicyTest, ThreeReloadsAMinuteThenTheErrorPage) {
  CrashReloadPolicy policy;
  const Clock::time_point t0{};
  EXPECT_TRUE(policy.ShouldReload(t0));
  EXPECT_TRUE(policy.ShouldReload(t0 + seconds(1)));
  EXPECT_TRUE(policy.ShouldReload(t0 + seconds(2)));
  EXPECT_FALSE(policy.ShouldReload(t0 + seconds(3)));
  // A refusal is not counted: the window of time still starts at t0.
  EXPECT_FALSE(policy.ShouldReload(t0 + seconds(59)));
  EXPECT_TRUE(policy.ShouldReload(t0 + seconds(60)));
  EXPECT_FALSE(policy.ShouldReload(t0 + seconds(60)));
  EXPECT_TRUE(policy.ShouldReload(t0 + seconds(61)));
}

TEST(CrashReloadPolicyTest, OccasionalCrashesAlwaysReload) {
  CrashReloadPolicy policy;
  Clock::time_point now{};
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(policy.ShouldReload(now)) << i;
    now += seconds(25);
  }
}

}  // namespace
}  // namespace shellkit
