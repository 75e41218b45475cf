#ifndef ORVANE_NATIVE_SRC_LIB_START_H_
#define ORVANE_NATIVE_SRC_LIB_START_H_

namespace orvane {

inline constexpr int kExitFailure = 101;

// The start routine: reads the environment, prints the error-reporting
// notice, assembles the shell and runs it until the main window closes.
// Returns the process exit status.
int Start();

}  // namespace orvane

#endif  // ORVANE_NATIVE_SRC_LIB_START_H_
