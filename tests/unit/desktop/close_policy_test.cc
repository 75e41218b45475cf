// How a window answers a close request when its page may hold unsaved work.
#include "shellkit/core/close_policy.h"

#include <gtest/gtest.h>

namespace shellkit {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Action = CloseRequestPolicy::Action;
using Question = CloseRequestPolicy::Question;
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
  // The window is closing: nothing asks again, whatever comes.
  EXPECT_EQ(policy.OnCloseRequest(t0 + seconds(4)), Action::kWait);
  EXPECT_EQ(policy.OnQuestionRaised(), Question::kAnswerStay);
  EXPECT_EQ(policy.deadline(), std::nullopt);
}

TEST(CloseRequestPolicyTest, TheUserDecidesOnceTheQuestionIsShown) {
  CloseRequestPolicy policy;
  ASSERT_EQ(policy.OnCloseRequest(t0), Action::kAskPage);
  EXPECT_EQ(policy.OnQuestionRaised(), Question::kShow);
  EXPECT_EQ(policy.deadline(), std::nullopt);
  EXPECT_EQ(policy.OnTick(t0 + seconds(600)), Action::kWait);
  EXPECT_EQ(policy.OnCloseRequest(t0 + seconds(600)), Action::kWait);

  // Stay: the request is over; the next one asks the page again.
  EXPECT_EQ(policy.OnQuestionAnswered(false), Action::kWait);
  EXPECT_EQ(policy.deadline(), std::nullopt);
  EXPECT_EQ(policy.OnTick(t0 + seconds(700)), Action::kWait);
  EXPECT_EQ(policy.OnCloseRequest(t0 + seconds(700)), Action::kAskPage);

  // Leave: the window closes, without asking the page again.
  EXPECT_EQ(policy.OnQuestionRaised(), Question::kShow);
  EXPECT_EQ(policy.OnQuestionAnswered(true), Action::kClose);
  EXPECT_EQ(policy.deadline(), std::nullopt);
  EXPECT_EQ(policy.OnTick(t0 + seconds(800)), Action::kWait);
}

// A page that raises a question of its own (a reload that asks to stay)
// while the close question is up neither replaces nor answers it; once the
// user left, every further question is answered without being shown.
TEST(CloseRequestPolicyTest, ThePagesOwnQuestionsDoNotReplaceTheCloseQuestion) {
  struct Step {
    const char* what;
    enum { kClose, kRaise, kLeave, kStay } event;
    Action action;      // for kClose, kLeave, kStay
    Question question;  // for kRaise
  };
  const Step kSteps[] = {
      {"close request", Step::kClose, Action::kAskPage, Question::kShow},
      {"the close question", Step::kRaise, Action::kWait, Question::kShow},
      {"a reload's question", Step::kRaise, Action::kWait, Question::kAnswerStay},
      {"another reload's question", Step::kRaise, Action::kWait, Question::kAnswerStay},
      {"a second close request", Step::kClose, Action::kWait, Question::kShow},
      {"leave", Step::kLeave, Action::kClose, Question::kShow},
      {"a reload's question after leaving", Step::kRaise, Action::kWait, Question::kAnswerStay},
      {"a close request after leaving", Step::kClose, Action::kWait, Question::kShow},
      {"a late answer", Step::kStay, Action::kWait, Question::kShow},
      {"a question after the late answer", Step::kRaise, Action::kWait, Question::kAnswerStay},
  };
  CloseRequestPolicy policy;
  for (const Step& step : kSteps) {
    switch (step.event) {
      case Step::kClose:
        EXPECT_EQ(policy.OnCloseRequest(t0), step.action) << step.what;
        break;
      case Step::kRaise:
        EXPECT_EQ(policy.OnQuestionRaised(), step.question) << step.what;
        break;
      case Step::kLeave:
      case Step::kStay:
        EXPECT_EQ(policy.OnQuestionAnswered(step.event == Step::kLeave), step.action) << step.what;
        break;
    }
  }
}

// A navigation question shown when the user asks to close answers the close.
TEST(CloseRequestPolicyTest, AQuestionOnTheScreenAnswersACloseRequestedMeanwhile) {
  CloseRequestPolicy policy;
  EXPECT_EQ(policy.OnQuestionRaised(), Question::kShow);
  EXPECT_EQ(policy.OnCloseRequest(t0), Action::kWait);
  EXPECT_EQ(policy.OnQuestionRaised(), Question::kAnswerStay);
  EXPECT_EQ(policy.OnQuestionAnswered(true), Action::kClose);
}

TEST(CloseRequestPolicyTest, AQuestionForANavigationIsNoConcernOfClosing) {
  CloseRequestPolicy policy;
  EXPECT_EQ(policy.OnQuestionRaised(), Question::kShow);
  // The engine asks one question at a time: a newer one replaces it.
  EXPECT_EQ(policy.OnQuestionRaised(), Question::kShow);
  EXPECT_EQ(policy.OnQuestionAnswered(true), Action::kWait);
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
