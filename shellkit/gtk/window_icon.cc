#include "shellkit/gtk/window_icon.h"

#include <gtk/gtk.h>

#include <filesystem>

namespace shellkit::gtk {

bool InstallWindowIcon(std::span<const std::uint8_t> rgba, int size,
                       const std::string& icon_name) {
  GtkIconTheme* theme = gtk_icon_theme_get_for_display(gdk_display_get_default());
  if (gtk_icon_theme_has_icon(theme, icon_name.c_str())) {
    gtk_window_set_default_icon_name(icon_name.c_str());
    return true;
  }
  if (size <= 0 || rgba.size() != static_cast<std::size_t>(size) * size * 4) return false;
  namespace fs = std::filesystem;
  fs::path theme_root = fs::path(g_get_user_cache_dir()) / "shellkit-icons" / icon_name;
  fs::path folder = theme_root / "hicolor" /
                    (std::to_string(size) + "x" + std::to_string(size)) / "apps";
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return false;

  GBytes* pixels = g_bytes_new(rgba.data(), rgba.size());
  GdkTexture* texture = gdk_memory_texture_new(size, size, GDK_MEMORY_R8G8B8A8, pixels,
                                               static_cast<gsize>(size) * 4);
  g_bytes_unref(pixels);
  std::string file = (folder / (icon_name + ".png")).string();
  bool saved = gdk_texture_save_to_png(texture, file.c_str());
  g_object_unref(texture);
  if (!saved) return false;

  std::string search = (theme_root).string();
  gtk_icon_theme_add_search_path(theme, search.c_str());
  gtk_window_set_default_icon_name(icon_name.c_str());
  return true;
}

}  // namespace shellkit::gtk
