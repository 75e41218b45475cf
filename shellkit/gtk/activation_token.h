#ifndef SHELLKIT_GTK_ACTIVATION_TOKEN_H_
#define SHELLKIT_GTK_ACTIVATION_TOKEN_H_

namespace shellkit::gtk {

// Launchers on Wayland hand a program the token it may bring a window to
// the front with in XDG_ACTIVATION_TOKEN; GTK 4.8 reads only
// DESKTOP_STARTUP_ID. This gives the token to the display (call after
// gtk_init), so that the first window is shown with it, and a second start
// hands it over to the running program (GtkApplication sends the display's
// id with the activation). The variable is not passed on to the programs
// this one starts.
void TakeActivationToken();

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_ACTIVATION_TOKEN_H_
