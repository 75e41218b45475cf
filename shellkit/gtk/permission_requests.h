#ifndef SHELLKIT_GTK_PERMISSION_REQUESTS_H_
#define SHELLKIT_GTK_PERMISSION_REQUESTS_H_

#include <webkit/webkit.h>

#include "shellkit/core/page_capabilities.h"

namespace shellkit::gtk {

// Answers every permission request and permission-state query of `view` from
// `policy`, for the page the view shows, without asking the user. `policy`
// must outlive the view.
void DecidePermissionRequests(WebKitWebView* view, const CapabilityPolicy& policy);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_PERMISSION_REQUESTS_H_
