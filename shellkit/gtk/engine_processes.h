#ifndef SHELLKIT_GTK_ENGINE_PROCESSES_H_
#define SHELLKIT_GTK_ENGINE_PROCESSES_H_

#include <sys/types.h>

#include <chrono>
#include <vector>

namespace shellkit::gtk {

// The engine's network processes among this process's children. The network
// process writes out the pages' storage and cookies when the last web
// context goes, then ends.
std::vector<pid_t> EngineNetworkProcesses();

// Runs the main loop until each of `processes` has ended (or is a zombie
// waiting to be reaped), or `limit` has passed; true when all ended.
bool WaitForProcessesToEnd(const std::vector<pid_t>& processes, std::chrono::milliseconds limit);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_ENGINE_PROCESSES_H_
