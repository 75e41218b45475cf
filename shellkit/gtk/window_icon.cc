/*
 * Gives windows a default icon by name, supplying the image itself when the icon theme lacks it.
 * The pixels go through a texture into a PNG laid out like an icon theme, and the theme then
 * learns of that folder. The default name is set last, once the file exists.
 */
#include "shellkit/gtk/window_icon.h"

#include <gtk/gtk.h>

#include <filesystem>

#include "shellkit/gtk/gobject_ptr.h"

namespace shellkit::gtk {

bool InstallWindowIcon(std::span<const std::uint8_t> rgba, int size,
                       const std::string& icon_name) {
  GtkIconTheme* theme = gtk_icon_theme_get_for_display(gdk_display_get_default());
  if (gtk_icon_theme_has_icon(theme, icon_name.c_str())) {
    gtk_window_set_default_icon_name(icon_name.c_str());
    return true;
  }
  // A 32-pixel icon needs 32 * 32 * 4 = 4096 bytes. Testing the sign first keeps a negative size
  // from wrapping in the cast.
  if (size <= 0 || rgba.size() != static_cast<std::size_t>(size) * size * 4) return false;
  namespace fs = std::filesystem;
  fs::path theme_root = fs::path(g_get_user_cache_dir()) / "shellkit-icons" / icon_name;
  fs::path folder = theme_root / "hicolor" /
                    (std::to_string(size) + "x" + std::to_string(size)) / "apps";
  std::error_code error;
  // The error_code overload reports failure without throwing, and a folder that already exists is
  // no error.
  fs::create_directories(folder, error);
  if (error) {
    g_printerr("[shellkit] cannot create the icon folder %s: %s\n", folder.c_str(),
               error.message().c_str());
    return false;
  }

  GObjectPtr<GBytes> pixels = GObjectPtr<GBytes>::Adopt(g_bytes_new(rgba.data(), rgba.size()));
  GObjectPtr<GdkTexture> texture = GObjectPtr<GdkTexture>::Adopt(gdk_memory_texture_new(
      size, size, GDK_MEMORY_R8G8B8A8, pixels.get(), static_cast<gsize>(size) * 4));
  std::string file = (folder / (icon_name + ".png")).string();
  if (!gdk_texture_save_to_png(texture.get(), file.c_str())) {
    g_printerr("[shellkit] cannot write the window icon to %s\n", file.c_str());
    return false;
  }

  std::string search = (theme_root).string();
  // The search path is the parent of "hicolor", as GTK looks for theme folders inside it.
  gtk_icon_theme_add_search_path(theme, search.c_str());
  gtk_window_set_default_icon_name(icon_name.c_str());
  return true;
}

}  // namespace shellkit::gtk
