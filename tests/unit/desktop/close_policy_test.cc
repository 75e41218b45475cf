// How a window answers a close request when its page may hold unsaved work.
#include "shellkit/core/close_policy.h"

#include <gtest/gtest.h>

namespace shellkit {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Action = CloseRequestPolicy::Action;
using Clock = CloseRequestPolicy::Clock;

const Clock::time_point t0{};

TEST(CloseRequestPolicyTest, AsksThePageThenClosesWhenItDoesNotAnswerInTime) {
  CloseRequestPolicy policy;
  EXPECT_EQ(policy.deadline(), std::nullopt);
  EXPECT_EQ(policy.OnCloseRequest(t0), Action::kAskPage);
  EXPECT_EQ(policy.deadline(), t0 + CloseRequestPolicy::kAnswerLimit);
  EXPECT_EQ(policy.OnTick(t0 + seconds(2)), Action::kWait);
  // A second click neither asks again nor restarts the wait.
  EXPECT_EQ(policy.OnCloseRequest(t0 + seconds(2)), Action::kWait);
  EXPECT_EQ(policy.deadline(), t0 + CloseRequestPolicy::kAnswerLimit);
  EXPECT_EQ(policy.OnTick(t0 + seconds(3)), Action::kCloseNow);
  EXPECT_EQ(policy.OnCloseRequest(t0 + seconds(4)), Action::kCloseNow);
}

TEST(CloseRequestPolicyTest, TheUserDecidesOnceTheQuestionIsShown) {
  CloseRequestPolicy policy;
  ASSERT_EQ(policy.OnCloseRequest(t0), Action::kAskPage);
  policy.OnQuestionShown();
  EXPECT_EQ(policy.deadline(), std::nullopt);
  EXPECT_EQ(policy.OnTick(t0 + seconds(600)), Action::kWait);
  EXPECT_EQ(policy.OnCloseRequest(t0 + seconds(600)), Action::kWait);

  // Stay: the request is over; the next one asks the page again.
  policy.OnQuestionAnswered(false, t0 + seconds(601));
  EXPECT_EQ(policy.deadline(), std::nullopt);
  EXPECT_EQ(policy.OnTick(t0 + seconds(700)), Action::kWait);
  EXPECT_EQ(policy.OnCloseRequest(t0 + seconds(700)), Action::kAskPage);

  // Leave: the engine closes the window; if it does not, the window closes
  // once the limit has passed since the answer.
  policy.OnQuestionShown();
  policy.OnQuestionAnswered(true, t0 + seconds(710));
  EXPECT_EQ(policy.OnTick(t0 + seconds(712)), Action::kWait);
  EXPECT_EQ(policy.OnTick(t0 + seconds(713)), Action::kCloseNow);
}

TEST(CloseRequestPolicyTest, AQuestionForANavigationIsNoConcernOfClosing) {
  CloseRequestPolicy policy;
  policy.OnQuestionShown();
  policy.OnQuestionAnswered(true, t0);
  EXPECT_EQ(policy.deadline(), std::nullopt);
  EXPECT_EQ(policy.OnTick(t0 + seconds(10)), Action::kWait);
  EXPECT_EQ(policy.OnCloseRequest(t0 + seconds(10)), Action::kAskPage);
}

TEST(CloseRequestPolicyTest, LimitIsConfigurable) {
  CloseRequestPolicy policy(milliseconds(500));
  ASSERT_EQ(policy.OnCloseRequest(t0), Action::kAskPage);
  EXPECT_EQ(policy.OnTick(t0 + milliseconds(499)), Action::kWait);
  EXPECT_EQ(policy.OnTick(t0 + milliseconds(500)), Action::kCloseNow);
}

}  // namespace
}  // namespace shellkit
