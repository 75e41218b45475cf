#include "shellkit/gtk/quit_signals.h"

#include <glib-unix.h>
#include <signal.h>

#include <iterator>
#include <utility>

namespace shellkit::gtk {
namespace {

const char* SignalName(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

}  // namespace

QuitSignals::QuitSignals(std::function<void(int)> quit) : quit_(std::move(quit)) {
  static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
  // Reserved up front: the sources keep pointers into the vector.
  watches_.reserve(std::size(kSignals));
  for (int signal_number : kSignals) {
    watches_.push_back({this, signal_number});
    sources_.push_back(g_unix_signal_add(
        signal_number,
        +[](gpointer data) -> gboolean {
          auto* watch = static_cast<Watch*>(data);
          g_printerr("[shellkit] %s received; closing the windows and ending\n",
                     SignalName(watch->signal));
          watch->owner->quit_(watch->signal);
          return G_SOURCE_CONTINUE;
        },
        &watches_.back()));
  }
}

QuitSignals::~QuitSignals() {
  for (guint source : sources_) g_source_remove(source);
}

}  // namespace shellkit::gtk
