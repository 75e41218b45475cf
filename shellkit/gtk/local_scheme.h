#ifndef SHELLKIT_GTK_LOCAL_SCHEME_H_
#define SHELLKIT_GTK_LOCAL_SCHEME_H_

#include <webkit/webkit.h>

#include "shellkit/assets/assets.h"

namespace shellkit::gtk {

// The local origin: embedded files are served at "shellkit://localhost/…".
inline constexpr char kLocalScheme[] = "shellkit";
inline constexpr char kLocalHost[] = "localhost";

// Serves `assets` (which must outlive the context) on the local scheme.
void RegisterLocalScheme(WebKitWebContext* context, const EmbeddedAssets& assets);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_LOCAL_SCHEME_H_
