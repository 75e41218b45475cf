/*
 * Opens addresses with the desktop's default handler, shows items in the file manager over D-Bus,
 * and maps folder names to GLib's directories. Opening and revealing return at once; their outcome
 * reaches the `Done` callback later, from the main loop. Revealing is a chain: find the session
 * bus, call ShowItems, and open the containing folder if either step fails. One heap-allocated
 * RevealRequest is handed along that chain, and whichever step ends it calls `done`.
 */
#include "shellkit/gtk/gio_platform.h"

#include <gio/gio.h>

#include <map>
#include <memory>

#include "shellkit/gtk/gobject_ptr.h"
#include "shellkit/gtk/monitors.h"

namespace shellkit::gtk {
namespace {

using DoneBox = std::unique_ptr<Platform::Done>;

// GIO carries only a bare pointer to its callback, so the function object moves to the heap. Each
// Box needs exactly one Unbox: without it the callback leaks, and a second one would free it
// twice.
gpointer Box(Platform::Done done) {
  return std::make_unique<Platform::Done>(std::move(done)).release();
}

DoneBox Unbox(gpointer data) { return DoneBox(static_cast<Platform::Done*>(data)); }

void Report(const DoneBox& done, const GErrorPtr& error) {
  if (!error) {
    (*done)({});
  } else {
    (*done)(std::unexpected(std::string(error->message)));
  }
}

void OnLaunched(GObject*, GAsyncResult* result, gpointer data) {
  DoneBox done = Unbox(data);
  GErrorPtr error;
  // The returned flag is not needed: GLib sets the error exactly when the launch failed, and
  // Report goes by that.
  g_app_info_launch_default_for_uri_finish(result, error.Out());
  Report(done, error);
}

std::string FileUri(const std::string& path) {
  GErrorPtr error;
  // GLib escapes the path as it converts it, so a space becomes %20. It refuses a relative path,
  // which then gives an empty string and a line on stderr.
  GCharPtr uri = GCharPtr::Adopt(g_filename_to_uri(path.c_str(), nullptr, error.Out()));
  if (!uri) {
    g_printerr("[shellkit] cannot name %s as an address: %s\n", path.c_str(), error->message);
    return {};
  }
  return uri.get();
}

// Owns all that the later steps need, since the caller's arguments may be gone by the time the bus
// answers.
struct RevealRequest {
  std::vector<std::string> items;
  std::string folder;
  Platform::Done done;
};

void OnFolderShown(GObject* source, GAsyncResult* result, gpointer data) {
  DoneBox done = Unbox(data);
  GErrorPtr error;
  g_app_info_launch_uris_finish(G_APP_INFO(source), result, error.Out());
  Report(done, error);
}

// Opens the folder with the handler of folders only: whatever the folder
// holds, no file is ever given to its own default handler.
void OpenFolder(std::unique_ptr<RevealRequest> request) {
  const std::string& folder = request->folder;
  // Checked first so that a missing folder is reported by name. The messages here quote the first
  // item, so `items` must not be empty.
  if (!g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) {
    return request->done(std::unexpected("cannot reveal `" +
                                         request->items.front() + "`: `" +
                                         folder + "` is not a folder"));
  }
  // FALSE also admits a handler that takes plain paths rather than URIs.
  auto handler = GObjectPtr<GAppInfo>::Adopt(
      g_app_info_get_default_for_type("inode/directory", FALSE));
  if (!handler) {
    return request->done(
        std::unexpected("cannot reveal `" + request->items.front() +
                        "`: no file manager is set up to show folders"));
  }
  std::string uri = FileUri(folder);
  GList uris = {const_cast<char*>(uri.c_str()), nullptr, nullptr};
  g_app_info_launch_uris_async(handler.get(), &uris, nullptr, nullptr,
                               OnFolderShown, Box(std::move(request->done)));
}

void OnShowItems(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<RevealRequest> request(static_cast<RevealRequest*>(data));
  GErrorPtr error;
  auto reply = GObjectPtr<GVariant>::Adopt(
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.Out()));
  // Any reply means success, whatever it holds; a null one means the call failed or timed out.
  if (reply) {
    request->done({});
    return;
  }
  // No file manager took the request (none runs, or it failed): open the
  // folder instead.
  OpenFolder(std::move(request));
}

void OnSessionBus(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<RevealRequest> request(static_cast<RevealRequest*>(data));
  auto bus =
      GObjectPtr<GDBusConnection>::Adopt(g_bus_get_finish(result, nullptr));
  // Without a session bus there is no file manager to ask, so the chain goes straight to its last
  // step.
  if (!bus) return OpenFolder(std::move(request));
  GVariantBuilder uris;
  g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
  for (const std::string& item : request->items) {
    g_variant_builder_add(&uris, "s", FileUri(item).c_str());
  }
  // g_variant_new uses up the builder and the call takes the floating result, so neither is freed
  // here. The closing empty string is the startup id. After 5000 ms without an answer the call
  // fails, and OnShowItems falls back to the folder.
  g_dbus_connection_call(
      bus.get(), "org.freedesktop.FileManager1",
      "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
      "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, OnShowItems, request.release());
}

}  // namespace

void GioPlatform::OpenUri(const std::string& uri, Done done) {
  g_app_info_launch_default_for_uri_async(uri.c_str(), nullptr, nullptr,
                                          OnLaunched, Box(std::move(done)));
}

void GioPlatform::RevealItems(const std::vector<std::string>& items,
                              const std::string& folder, Done done) {
  auto request = std::make_unique<RevealRequest>(
      RevealRequest{items, folder, std::move(done)});
  // Ownership passes to OnSessionBus, which runs whether or not the bus was found.
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, OnSessionBus, request.release());
}

std::string GioPlatform::UserDirectory(std::string_view name) const {
  // Built once, on first use. The keys are views of string literals, so they stay valid for the
  // whole run.
  static const std::map<std::string_view, GUserDirectory, std::less<>>
      kSpecial = {
          {"desktop", G_USER_DIRECTORY_DESKTOP},
          {"document", G_USER_DIRECTORY_DOCUMENTS},
          {"download", G_USER_DIRECTORY_DOWNLOAD},
          {"music", G_USER_DIRECTORY_MUSIC},
          {"picture", G_USER_DIRECTORY_PICTURES},
          {"public", G_USER_DIRECTORY_PUBLIC_SHARE},
          {"template", G_USER_DIRECTORY_TEMPLATES},
          {"video", G_USER_DIRECTORY_VIDEOS},
      };
  if (auto it = kSpecial.find(name); it != kSpecial.end()) {
    // Null when the user has no such folder set up. The caller then gets an empty string, the same
    // as for an unknown name.
    const char* dir = g_get_user_special_dir(it->second);
    return dir != nullptr ? dir : "";
  }
  if (name == "home") return g_get_home_dir();
  if (name == "config") return g_get_user_config_dir();
  // Both names give the same folder, as GLib has a single user data directory.
  if (name == "data" || name == "local_data") return g_get_user_data_dir();
  if (name == "cache") return g_get_user_cache_dir();
  if (name == "runtime") {
    const char* dir = g_get_user_runtime_dir();
    return dir != nullptr ? dir : "";
  }
  if (name == "temp") return g_get_tmp_dir();
  return {};
}

std::vector<Monitor> GioPlatform::Monitors() const { return DisplayMonitors(); }

}  // namespace shellkit::gtk
