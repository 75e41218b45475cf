#ifndef SHELLKIT_GTK_PERMISSION_REQUESTS_H_
#define SHELLKIT_GTK_PERMISSION_REQUESTS_H_

#include <webkit/webkit.h>

#include "shellkit/core/backend.h"

namespace shellkit::gtk {

// Answers every permission request and permission-state query of `view`
// without asking the user, as the runtime decides through `events`, for the
// page the view shows. `events` must outlive the view.
void DecidePermissionRequests(WebKitWebView* view, WindowEvents& events);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_PERMISSION_REQUESTS_H_
