#ifndef SHELLKIT_CORE_CRASH_RELOAD_H_
#define SHELLKIT_CORE_CRASH_RELOAD_H_

#include <chrono>
#include <cstddef>
#include <deque>

namespace shellkit {

// How a page's web process ended by itself.
enum class WebProcessEnd { kCrashed, kMemoryLimit };

// Decides whether a page whose web process ended unexpectedly (a crash, or
// the engine's memory limit) is loaded again at once. A page that takes its
// process down as soon as it loads must not keep the machine busy, so after
// `max_reloads` automatic reloads within `period` the window shows an error
// page instead and waits for the user.
class CrashReloadPolicy {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::size_t kMaxReloads = 3;
  static constexpr std::chrono::seconds kPeriod{60};

  explicit CrashReloadPolicy(std::size_t max_reloads = kMaxReloads,
                             Clock::duration period = kPeriod)
      : max_reloads_(max_reloads), period_(period) {}

  // Called once per ended process; true: reload now (and count it).
  bool ShouldReload(Clock::time_point now);

 private:
  std::size_t max_reloads_;
  Clock::duration period_;
  std::deque<Clock::time_point> reloads_;
};

}  // namespace shellkit

#endif  // SHELLKIT_CORE_CRASH_RELOAD_H_
