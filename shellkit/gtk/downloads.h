#ifndef SHELLKIT_GTK_DOWNLOADS_H_
#define SHELLKIT_GTK_DOWNLOADS_H_

#include <webkit/webkit.h>

#include "shellkit/core/backend.h"

namespace shellkit::gtk {

// Saves each download of `session` where `events` (which outlives the
// session's downloads) says, or cancels it when it names no place; the
// engine by itself would fail on a name already in use.
void SaveDownloadsWhereTheRuntimeSays(WebKitNetworkSession* session, WindowEvents& events);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_DOWNLOADS_H_
