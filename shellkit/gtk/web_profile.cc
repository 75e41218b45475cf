#include "shellkit/gtk/web_profile.h"

#include <filesystem>


namespace shellkit::gtk {

GObjectPtr<WebKitNetworkSession> CreateProfileSession(const std::string& data_directory) {
  std::filesystem::path folder(data_directory);
  std::string cache = (folder / "cache").string();
  GObjectPtr<WebKitNetworkSession> session = GObjectPtr<WebKitNetworkSession>::Adopt(
      webkit_network_session_new(data_directory.c_str(), cache.c_str()));
  // A persistent session keeps its cookies in memory unless told where to
  // store them.
  std::string cookies = (folder / "cookies.sqlite").string();
  webkit_cookie_manager_set_persistent_storage(
      webkit_network_session_get_cookie_manager(session.get()), cookies.c_str(),
      WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  return session;
}

}  // namespace shellkit::gtk
