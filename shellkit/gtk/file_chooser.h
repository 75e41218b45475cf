#ifndef SHELLKIT_GTK_FILE_CHOOSER_H_
#define SHELLKIT_GTK_FILE_CHOOSER_H_

#include <chrono>
#include <optional>
#include <string>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "shellkit/core/backend.h"
#include "shellkit/gtk/gobject_ptr.h"

namespace shellkit::gtk {

// Narrows the file chooser of an `<input type=file accept=".step,.stp">` to
// the accepted extensions. The engine passes the shell only the accept
// list's MIME types, so a script in the shell's own world reports each file
// input the user activates; when the engine then asks for a chooser and the
// runtime gives a filter for that input's list (WindowEvents), the shell
// shows the system chooser itself with that filter (and the MIME types),
// chosen by default, and "all files" as the other choice. Anything else is
// left to the engine.
class FileInputChooser {
 public:
  // `events` outlives this.
  FileInputChooser(WebKitUserContentManager* content_manager, WebKitWebView* view,
                   GtkWindow* window, WindowEvents& events);
  ~FileInputChooser();
  FileInputChooser(const FileInputChooser&) = delete;
  FileInputChooser& operator=(const FileInputChooser&) = delete;

 private:
  using Clock = std::chrono::steady_clock;

  struct Activation {
    std::string accept;
    bool multiple = false;
    Clock::time_point at;
  };

  static void OnFileInput(WebKitUserContentManager* manager, JSCValue* value, gpointer self);
  static gboolean OnRunFileChooser(WebKitWebView* view, WebKitFileChooserRequest* request,
                                   gpointer self);

  GObjectPtr<WebKitUserContentManager> content_manager_;
  GObjectPtr<WebKitWebView> view_;
  GtkWindow* window_;  // Weak: cleared when GTK destroys it.
  WindowEvents& events_;
  gulong message_handler_id_ = 0;
  gulong chooser_handler_id_ = 0;
  std::optional<Activation> last_activation_;
};

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_FILE_CHOOSER_H_
