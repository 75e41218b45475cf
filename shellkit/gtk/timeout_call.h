#ifndef SHELLKIT_GTK_TIMEOUT_CALL_H_
#define SHELLKIT_GTK_TIMEOUT_CALL_H_

#include <glib.h>

#include <chrono>
#include <functional>

#include "shellkit/core/backend.h"

namespace shellkit::gtk {

// A call of the main loop after a delay (a GLib timeout source), removed
// when dropped before it is made.
class TimeoutCall final : public PendingCall {
 public:
  TimeoutCall(std::chrono::milliseconds delay, std::function<void()> call);
  ~TimeoutCall() override;
  TimeoutCall(const TimeoutCall&) = delete;
  TimeoutCall& operator=(const TimeoutCall&) = delete;

 private:
  static gboolean Fire(gpointer self);

  guint source_ = 0;
  std::function<void()> call_;
};

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_TIMEOUT_CALL_H_
