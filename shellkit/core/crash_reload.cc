#include "shellkit/core/crash_reload.h"

namespace shellkit {

bool CrashReloadPolicy::ShouldReload(Clock::time_point now) {
  while (!reloads_.empty() && now - reloads_.front() >= period_)
    reloads_.pop_front();
  if (reloads_.size() >= max_reloads_) return false;
  reloads_.push_back(now);
  return true;
}

}  // namespace shellkit
