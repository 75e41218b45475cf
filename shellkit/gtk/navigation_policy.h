#ifndef SHELLKIT_GTK_NAVIGATION_POLICY_H_
#define SHELLKIT_GTK_NAVIGATION_POLICY_H_

#include <webkit/webkit.h>

namespace shellkit::gtk {

// Refuses top-level navigations of `view` to file: addresses: files dropped
// on the page must never replace it.
void RefuseFileNavigations(WebKitWebView* view);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_NAVIGATION_POLICY_H_
