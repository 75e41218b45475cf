#ifndef SHELLKIT_GTK_LOCAL_SCHEME_H_
#define SHELLKIT_GTK_LOCAL_SCHEME_H_

#include <webkit/webkit.h>

#include "shellkit/assets/assets.h"

namespace shellkit::gtk {

// Serves `assets` (which must outlive the context) on the local origin
// (kLocalScheme, kLocalHost).
void RegisterLocalScheme(WebKitWebContext* context, const EmbeddedAssets& assets);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_LOCAL_SCHEME_H_
