// The Windows backend's calls later, on wine's message loop.
#include "shellkit/win/timer_call.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace shellkit::win {
namespace {

// Runs the thread's message loop until `done` says so.
template <typename Done>
void PumpUntil(Done done) {
  MSG message{};
  while (!done() && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

TEST(TimerCallTest, ACallIsMadeOnceAndADroppedOneNever) {
  std::vector<int> made;
  auto dropped = std::make_unique<TimerCall>(std::chrono::milliseconds(10), [&made] {
    made.push_back(1);
  });
  TimerCall kept(std::chrono::milliseconds(50), [&made] { made.push_back(2); });
  dropped.reset();
  PumpUntil([&made] { return !made.empty(); });
  EXPECT_EQ(made, std::vector<int>{2});
  // Not again: a later call shows the loop went on past where a repeat
  // would have come.
  TimerCall later(std::chrono::milliseconds(200), [&made] { made.push_back(3); });
  PumpUntil([&made] { return made.size() > 1; });
  EXPECT_EQ(made, (std::vector<int>{2, 3}));
}

TEST(TimerCallTest, ACallMayDropItsOwnHandle) {
  std::unique_ptr<TimerCall> pending;
  bool made = false;
  pending = std::make_unique<TimerCall>(std::chrono::milliseconds(10), [&] {
    pending.reset();
    made = true;
  });
  PumpUntil([&made] { return made; });
  EXPECT_EQ(pending, nullptr);
}

}  // namespace
}  // namespace shellkit::win
