// The "path" module: path texts with the rules of the system the program
// runs on (Node's path.posix on Linux, path.win32 on Windows) and the user's
// well-known folders.
#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "shellkit/core/plugins/core_modules.h"
#include "shellkit/core/plugins/module_args.h"
#include "shellkit/core/utf8_path.h"
#ifdef _WIN32
#include "shellkit/core/win32_path.h"
#else
#include "shellkit/core/posix_path.h"
#endif

namespace shellkit {
namespace {

#ifdef _WIN32
namespace native_path = win32_path;
// Without a working folder, relative parts stay relative.
constexpr std::string_view kFallbackWorkingDirectory = "";
#else
namespace native_path = posix_path;
constexpr std::string_view kFallbackWorkingDirectory = "/";
#endif

using module_args::InvalidArgText;

// A command that reads the text member "path" and answers `compute(path)`.
template <typename Compute>
BuiltinCommand OnPath(Compute compute) {
  return [compute](const InvokeRequest& request, Responder responder,
                   AppHandle&) {
    std::expected<std::string, std::string> path = StringArg(request, "path");
    if (!path) return responder.Reject(path.error());
    responder.Resolve(compute(*path));
  };
}

// Folders of this application: the user folder of the same kind, then the
// application's identifier (then "logs" for the log folder).
struct AppFolder {
  std::string_view name;
  std::string_view base;
  std::string_view below;
};
constexpr std::array<AppFolder, 5> kAppFolders = {{
    {"app_config", "config", ""},
    {"app_data", "data", ""},
    {"app_local_data", "local_data", ""},
    {"app_cache", "cache", ""},
    {"app_log", "data", "logs"},
}};

std::expected<std::string, std::string> FolderPath(const InvokeRequest& request,
                                                   std::string_view name,
                                                   AppHandle& app) {
  std::string folder;
  auto app_folder =
      std::find_if(kAppFolders.begin(), kAppFolders.end(),
                   [&](const AppFolder& f) { return f.name == name; });
  if (app_folder != kAppFolders.end()) {
    std::string base = app.platform().UserDirectory(app_folder->base);
    if (!base.empty()) {
      std::array<std::string, 3> parts = {
          base, std::string(app.config().identity.identifier),
          std::string(app_folder->below)};
      folder = native_path::Join(parts);
    }
  } else {
    folder = app.platform().UserDirectory(name);
  }
  if (folder.empty()) {
    return std::unexpected(
        InvalidArgText(request, "directory",
                       "the folder \"" + std::string(name) +
                           "\" is not known on this system"));
  }
  return folder;
}

// {directory: "download", path?: "sub/file"}: the folder, with `path` joined
// to it. Folder names are those of Platform::UserDirectory ("home",
// "desktop", "document", "download", "music", "picture", "public",
// "template", "video", "config", "data", "local_data", "cache", "runtime",
// "temp") and the application's own "app_config", "app_data",
// "app_local_data", "app_cache" and "app_log".
void ResolveDirectory(const InvokeRequest& request, Responder responder,
                      AppHandle& app) {
  const Json* directory = module_args::Member(request, "directory");
  if (directory == nullptr || !directory->is_string()) {
    return responder.Reject(InvalidArgText(
        request, "directory", "expected a folder name such as \"download\""));
  }
  std::expected<std::optional<std::string>, std::string> below =
      module_args::OptionalString(request, "path");
  if (!below) return responder.Reject(below.error());
  std::expected<std::string, std::string> folder =
      FolderPath(request, directory->get<std::string>(), app);
  if (!folder) return responder.Reject(folder.error());
  if (!below->has_value() || (*below)->empty()) {
    return responder.Resolve(*folder);
  }
  std::array<std::string, 2> parts = {*folder, **below};
  responder.Resolve(native_path::Join(parts));
}

std::string WorkingDirectory() {
  std::error_code error;
  std::filesystem::path cwd = std::filesystem::current_path(error);
  return error ? std::string(kFallbackWorkingDirectory) : Utf8FromPath(cwd);
}

}  // namespace

void AddPathCommands(BuiltinRegistry& registry) {
  registry.Add(
      "path", "basename",
      [](const InvokeRequest& request, Responder responder, AppHandle&) {
        std::expected<std::string, std::string> path =
            StringArg(request, "path");
        if (!path) return responder.Reject(path.error());
        std::expected<std::optional<std::string>, std::string> ext =
            module_args::OptionalString(request, "ext");
        if (!ext) return responder.Reject(ext.error());
        responder.Resolve(native_path::Basename(*path, ext->value_or("")));
      });
  registry.Add("path", "dirname", OnPath([](const std::string& path) {
                 return Json(native_path::Dirname(path));
               }));
  registry.Add("path", "extname", OnPath([](const std::string& path) {
                 return Json(native_path::Extname(path));
               }));
  registry.Add("path", "is_absolute", OnPath([](const std::string& path) {
                 return Json(native_path::IsAbsolute(path));
               }));
  registry.Add("path", "normalize", OnPath([](const std::string& path) {
                 return Json(native_path::Normalize(path));
               }));
  registry.Add(
      "path", "join",
      [](const InvokeRequest& request, Responder responder, AppHandle&) {
        std::expected<std::vector<std::string>, std::string> paths =
            module_args::StringList(request, "paths");
        if (!paths) return responder.Reject(paths.error());
        responder.Resolve(native_path::Join(*paths));
      });
  // Relative results start from the process's working folder.
  registry.Add(
      "path", "resolve",
      [](const InvokeRequest& request, Responder responder, AppHandle&) {
        std::expected<std::vector<std::string>, std::string> paths =
            module_args::StringList(request, "paths");
        if (!paths) return responder.Reject(paths.error());
        responder.Resolve(native_path::Resolve(*paths, WorkingDirectory()));
      });
  registry.Add("path", "resolve_directory", ResolveDirectory);
}

}  // namespace shellkit
