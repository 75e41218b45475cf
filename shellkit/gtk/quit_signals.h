#ifndef SHELLKIT_GTK_QUIT_SIGNALS_H_
#define SHELLKIT_GTK_QUIT_SIGNALS_H_

#include <glib.h>

#include <functional>
#include <vector>

namespace shellkit::gtk {

// SIGTERM, SIGINT and SIGHUP (session logout, Ctrl+C, a closed terminal)
// end the program in order instead of killing it: `quit` runs on the main
// loop, so that the windows close the way a user's close would and the
// engine can write out what the pages stored. While one of these watches
// lives, the signals do not end the process by themselves.
class QuitSignals {
 public:
  explicit QuitSignals(std::function<void(int signal)> quit);
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 private:
  struct Watch {
    QuitSignals* owner;
    int signal;
  };
  std::function<void(int)> quit_;
  std::vector<Watch> watches_;
  std::vector<guint> sources_;
};

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_QUIT_SIGNALS_H_
