#include "shellkit/gtk/pinch_zoom.h"

namespace shellkit::gtk {
namespace {

void ClaimPinch(GtkGesture* gesture, GdkEventSequence*, gpointer) {
  gtk_gesture_set_state(gesture, GTK_EVENT_SEQUENCE_CLAIMED);
}

}  // namespace

void BlockPinchZoom(GtkWindow* window) {
  GtkGesture* zoom = gtk_gesture_zoom_new();
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(zoom), GTK_PHASE_CAPTURE);
  g_signal_connect(zoom, "begin", G_CALLBACK(ClaimPinch), nullptr);
  // The window takes over the new controller.
  gtk_widget_add_controller(GTK_WIDGET(window), GTK_EVENT_CONTROLLER(zoom));
}

}  // namespace shellkit::gtk
