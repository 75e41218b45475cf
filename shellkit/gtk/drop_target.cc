#include "shellkit/gtk/drop_target.h"

#include "shellkit/gtk/gobject_ptr.h"

namespace shellkit::gtk {
namespace {

// The files a drop target has read so far (none until the data arrives).
DragState DropState(GtkDropTarget* target, double x, double y) {
  DragState state{.paths = {}, .x = x, .y = y};
  const GValue* value = gtk_drop_target_get_value(target);
  if (value != nullptr && G_VALUE_HOLDS(value, GDK_TYPE_FILE_LIST)) {
    auto* files = static_cast<GdkFileList*>(g_value_get_boxed(value));
    GObjectPtr<GSList> list =
        GObjectPtr<GSList>::Adopt(files != nullptr ? gdk_file_list_get_files(files) : nullptr);
    for (GSList* item = list.get(); item != nullptr; item = item->next) {
      GCharPtr path = GCharPtr::Adopt(g_file_get_path(G_FILE(item->data)));
      if (path) state.paths.emplace_back(path.get());
    }
  }
  return state;
}

GdkDragAction OnEnter(GtkDropTarget*, double, double, gpointer) { return GDK_ACTION_COPY; }

GdkDragAction OnMotion(GtkDropTarget* target, double x, double y, gpointer reporter) {
  static_cast<FileDropReporter*>(reporter)->Motion(DropState(target, x, y));
  return GDK_ACTION_COPY;
}

void OnLeave(GtkDropTarget*, gpointer reporter) {
  static_cast<FileDropReporter*>(reporter)->Leave();
}

gboolean OnDrop(GtkDropTarget* target, const GValue*, double x, double y, gpointer reporter) {
  static_cast<FileDropReporter*>(reporter)->Drop(DropState(target, x, y));
  return TRUE;
}

}  // namespace

void InstallFileDropTarget(GtkWindow* window, FileDropReporter& reporter) {
  GtkDropTarget* target = gtk_drop_target_new(GDK_TYPE_FILE_LIST, GDK_ACTION_COPY);
  // The file list is read while the files hover, so that the page hears the
  // paths before the drop.
  gtk_drop_target_set_preload(target, TRUE);
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(target), GTK_PHASE_CAPTURE);
  // Enter is heard with the first position (see FileDropReporter).
  g_signal_connect(target, "enter", G_CALLBACK(OnEnter), nullptr);
  g_signal_connect(target, "motion", G_CALLBACK(OnMotion), &reporter);
  g_signal_connect(target, "leave", G_CALLBACK(OnLeave), &reporter);
  g_signal_connect(target, "drop", G_CALLBACK(OnDrop), &reporter);
  // The window takes over the new controller.
  gtk_widget_add_controller(GTK_WIDGET(window), GTK_EVENT_CONTROLLER(target));
}

}  // namespace shellkit::gtk
