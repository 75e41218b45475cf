#ifndef SHELLKIT_GTK_SINGLE_INSTANCE_H_
#define SHELLKIT_GTK_SINGLE_INSTANCE_H_

#include <gio/gio.h>

namespace shellkit::gtk {

// Two processes on one profile could damage its cookie and storage
// databases, so the application is unique on its id (on the session bus).
// When another process of the same id already runs, this asks it to present
// its window, says so on standard error and returns true: this process then
// ends with status 0 without opening anything. Without a session bus the
// application runs on its own and this returns false.
bool HandOverToRunningInstance(GApplication* app);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_SINGLE_INSTANCE_H_
