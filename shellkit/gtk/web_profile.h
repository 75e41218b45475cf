#ifndef SHELLKIT_GTK_WEB_PROFILE_H_
#define SHELLKIT_GTK_WEB_PROFILE_H_

#include <webkit/webkit.h>

#include <string>

#include "shellkit/gtk/gobject_ptr.h"

namespace shellkit::gtk {

// A network session whose storage, cache ("cache/") and cookies
// ("cookies.sqlite") are kept under `data_directory`.
GObjectPtr<WebKitNetworkSession> CreateProfileSession(const std::string& data_directory);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_WEB_PROFILE_H_
