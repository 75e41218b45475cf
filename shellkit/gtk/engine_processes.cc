/*
 * Finds child processes whose command line names the engine's network process, and runs the
 * default main loop until given processes end. The two are used in order: the pids are taken while
 * the engine is still held, then waited on after it is let go.
 */
#include "shellkit/gtk/engine_processes.h"

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace shellkit::gtk {
namespace {

constexpr std::string_view kNetworkProcessName = "WebKitNetworkProcess";
constexpr guint kPollMs = 20;

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Running: neither gone nor a zombie ("Z" in /proc/<pid>/stat after the
// command name in parentheses).
bool IsRunning(pid_t pid) {
  std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
  // The command name may itself hold a parenthesis, so the last one counts: in "12 (a) b) Z 1" it
  // is at 8 and the state at 10. A process that is gone reads as empty text and so is not running.
  std::size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos || name_end + 2 >= stat.size()) return false;
  return stat[name_end + 2] != 'Z';
}

}  // namespace

std::vector<pid_t> EngineNetworkProcesses() {
  std::vector<pid_t> found;
  std::error_code error;
  // Linux lists a child under the thread that created it, so the files of all threads are read.
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::istringstream children(ReadAll(task.path() / "children"));
    pid_t child = 0;
    while (children >> child) {
      std::string command = ReadAll("/proc/" + std::to_string(child) + "/cmdline");
      std::replace(command.begin(), command.end(), '\0', ' ');
      if (command.find(kNetworkProcessName) != std::string::npos) found.push_back(child);
    }
  }
  return found;
}

bool WaitForProcessesToEnd(const std::vector<pid_t>& processes, std::chrono::milliseconds limit) {
  auto all_ended = [&] {
    return std::none_of(processes.begin(), processes.end(), IsRunning);
  };
  const auto deadline = std::chrono::steady_clock::now() + limit;
  GMainContext* context = g_main_context_default();
  while (!all_ended()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // The engine's own sources (its child watches among them) run meanwhile.
    bool waited = false;
    // The timeout wakes the blocking iteration below. `waited` is on the stack, so the inner loop
    // must not be left before this source has run and removed itself.
    g_timeout_add(kPollMs, +[](gpointer flag) -> gboolean {
      *static_cast<bool*>(flag) = true;
      return G_SOURCE_REMOVE;
    }, &waited);
    while (!waited) g_main_context_iteration(context, TRUE);
  }
  return true;
}

}  // namespace shellkit::gtk
