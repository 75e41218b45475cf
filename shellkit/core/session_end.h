#ifndef SHELLKIT_CORE_SESSION_END_H_
#define SHELLKIT_CORE_SESSION_END_H_

#include <string>
#include <string_view>

namespace shellkit {

// What the session manager shows the user while the program holds off the
// end of the desktop session (logout) to close its windows: the product's
// name and why it waits (its pages are asked first; one with unsaved work
// asks the user).
std::string SessionEndHoldReason(std::string_view product_name);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_SESSION_END_H_
