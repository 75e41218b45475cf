#ifndef SHELLKIT_GTK_DOWNLOADS_H_
#define SHELLKIT_GTK_DOWNLOADS_H_

#include <webkit/webkit.h>

namespace shellkit::gtk {

// Saves the downloads of `session` into the user's download folder (the home
// folder when none is set), each under a name of its own: a second download
// of "part.step" becomes "part (1).step" instead of failing because the file
// exists, which is what the engine does by itself.
void SaveDownloadsInUserFolder(WebKitNetworkSession* session);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_DOWNLOADS_H_
