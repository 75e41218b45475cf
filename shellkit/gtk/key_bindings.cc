#include "shellkit/gtk/key_bindings.h"


namespace shellkit::gtk {
namespace {

ShellKey KeyOf(guint keyval) {
  switch (gdk_keyval_to_lower(keyval)) {
    case GDK_KEY_F5: return ShellKey::kF5;
    case GDK_KEY_F11: return ShellKey::kF11;
    case GDK_KEY_r: return ShellKey::kR;
    case GDK_KEY_Escape: return ShellKey::kEscape;
    default: return ShellKey::kOther;
  }
}

KeyModifiers ModifiersOf(GdkModifierType state) {
  return {.control = (state & GDK_CONTROL_MASK) != 0,
          .shift = (state & GDK_SHIFT_MASK) != 0,
          .alt = (state & GDK_ALT_MASK) != 0,
          .super = (state & (GDK_SUPER_MASK | GDK_META_MASK)) != 0};
}

gboolean OnKeyPressed(GtkEventControllerKey*, guint keyval, guint, GdkModifierType state,
                      gpointer events) {
  return static_cast<WindowEvents*>(events)->OnUnhandledKey(KeyOf(keyval), ModifiersOf(state));
}

}  // namespace

void InstallShellKeys(GtkWindow* window, WindowEvents& events) {
  GtkEventController* keys = gtk_event_controller_key_new();
  // Bubble phase: the window hears a key only after the web view let it go.
  gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_BUBBLE);
  g_signal_connect(keys, "key-pressed", G_CALLBACK(OnKeyPressed), &events);
  gtk_widget_add_controller(GTK_WIDGET(window), keys);
}

}  // namespace shellkit::gtk
