#include "shellkit/gtk/timeout_call.h"

#include <algorithm>
#include <utility>

namespace shellkit::gtk {

TimeoutCall::TimeoutCall(std::chrono::milliseconds delay, std::function<void()> call)
    : call_(std::move(call)) {
  source_ = g_timeout_add(static_cast<guint>(std::max<std::chrono::milliseconds::rep>(delay.count(), 0)),
                          Fire, this);
}

TimeoutCall::~TimeoutCall() {
  if (source_ != 0) g_source_remove(source_);
}

gboolean TimeoutCall::Fire(gpointer self) {
  auto* pending = static_cast<TimeoutCall*>(self);
  pending->source_ = 0;
  // The call may drop this handle: nothing of it is touched afterwards.
  std::function<void()> call = std::move(pending->call_);
  call();
  return G_SOURCE_REMOVE;
}

}  // namespace shellkit::gtk
