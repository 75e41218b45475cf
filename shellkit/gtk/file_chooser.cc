/*
 * Pairs two separate events: a message from a script in the page, saying which file input was
 * activated, and the engine's later request for a chooser. OnFileInput stores the latest
 * activation; OnRunFileChooser takes it out and, if it is fresh and fits the request, asks
 * WindowEvents for a filter. With a filter the system dialog is shown and OnChooserResponse
 * answers the request later; otherwise the engine's own chooser runs. The dialog's state lives on
 * the heap, apart from the FileInputChooser, and is freed by the response.
 */
#include "shellkit/gtk/file_chooser.h"

#include <memory>
#include <vector>

#include "shellkit/gtk/js_sources.h"

namespace shellkit::gtk {
namespace {

// The script, the handler's registration and its removal must all use this same world, or the
// messages do not arrive.
constexpr char kWatchWorld[] = "shellkit-files";
// The signal detail in the constructor spells this name out again; the two must change together.
constexpr char kFileInputHandler[] = "shellkitFileInput";
// The engine asks for the chooser right after the click's dispatch; an older
// activation (a click whose chooser the page prevented) is not this one.
constexpr auto kActivationFreshness = std::chrono::seconds(2);

// One chooser on the screen and the engine's request it answers.
struct OpenChooser {
  // An owned reference: the signal that brings the request only lends it, while the answer comes
  // after that signal has returned.
  GObjectPtr<WebKitFileChooserRequest> request;
  GObjectPtr<GtkFileChooserNative> dialog;
};

// The rules of a GTK filter are alternatives: a file is offered if it matches any one suffix or
// any one MIME type.
GObjectPtr<GtkFileFilter> AcceptedFilter(const FileChooserFilter& accepted,
                                         WebKitFileChooserRequest* request) {
  GObjectPtr<GtkFileFilter> filter = GObjectPtr<GtkFileFilter>::Adopt(gtk_file_filter_new());
  gtk_file_filter_set_name(filter.get(), accepted.label.c_str());
  // Suffix rules match without regard to case: "BRACKET.STEP" is offered too.
  for (const std::string& extension : accepted.extensions) {
    // GTK treats "step" like the pattern "*.step", so the extensions are expected without their
    // dot.
    gtk_file_filter_add_suffix(filter.get(), extension.c_str());
  }
  // A null-terminated array that belongs to the request; it is null when the input names no MIME
  // types.
  const char* const* mime_types = webkit_file_chooser_request_get_mime_types(request);
  for (; mime_types != nullptr && *mime_types != nullptr; ++mime_types) {
    gtk_file_filter_add_mime_type(filter.get(), *mime_types);
  }
  return filter;
}

GObjectPtr<GtkFileFilter> AllFilesFilter() {
  GObjectPtr<GtkFileFilter> filter = GObjectPtr<GtkFileFilter>::Adopt(gtk_file_filter_new());
  gtk_file_filter_set_name(filter.get(), "所有文件 / All files");
  gtk_file_filter_add_pattern(filter.get(), "*");
  return filter;
}

void OnChooserResponse(GtkNativeDialog* dialog, int response, gpointer data) {
  // Takes back what ShowChooser released, so each return below frees the box and drops its
  // references to the dialog and the request.
  std::unique_ptr<OpenChooser> open(static_cast<OpenChooser*>(data));
  // `data` dies with this call, so the handler that points to it has to go first.
  g_signal_handlers_disconnect_by_data(dialog, data);
  WebKitFileChooserRequest* request = open->request.get();
  // Closing the dialog counts as a refusal too. Each path through this function either cancels the
  // request or selects files, so the page's input is not left waiting.
  if (response != GTK_RESPONSE_ACCEPT) {
    webkit_file_chooser_request_cancel(request);
    return;
  }
  GObjectPtr<GListModel> files =
      GObjectPtr<GListModel>::Adopt(gtk_file_chooser_get_files(GTK_FILE_CHOOSER(dialog)));
  std::vector<GCharPtr> paths;
  const guint count = files ? g_list_model_get_n_items(files.get()) : 0;
  for (guint i = 0; i < count; ++i) {
    GObjectPtr<GFile> file = GObjectPtr<GFile>::Adopt(G_FILE(g_list_model_get_item(files.get(), i)));
    // Null for a file without a local path, such as one on some remote locations. Such files are
    // left out: of two chosen files with one path between them, one is passed on, and with no path
    // at all the request is cancelled.
    GCharPtr path = GCharPtr::Adopt(g_file_get_path(file.get()));
    if (path) paths.push_back(std::move(path));
  }
  if (paths.empty()) {
    webkit_file_chooser_request_cancel(request);
    return;
  }
  std::vector<const char*> list;
  // `list` only borrows the strings, so `paths` has to live until the call below has returned. The
  // engine finds the end by the closing null.
  for (const GCharPtr& path : paths) list.push_back(path.get());
  list.push_back(nullptr);
  webkit_file_chooser_request_select_files(request, list.data());
}

void ShowChooser(GtkWindow* parent, WebKitFileChooserRequest* request,
                 const FileChooserFilter& accepted) {
  const bool multiple = webkit_file_chooser_request_get_select_multiple(request);
  auto open = std::make_unique<OpenChooser>();
  open->request = GObjectPtr<WebKitFileChooserRequest>::Retain(request);
  open->dialog = GObjectPtr<GtkFileChooserNative>::Adopt(gtk_file_chooser_native_new(
      multiple ? "选择文件 / Choose Files" : "选择文件 / Choose File", parent,
      GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(open->dialog.get());
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  GObjectPtr<GtkFileFilter> filter = AcceptedFilter(accepted, request);
  GObjectPtr<GtkFileFilter> all = AllFilesFilter();
  gtk_file_chooser_add_filter(chooser, filter.get());
  gtk_file_chooser_add_filter(chooser, all.get());
  gtk_file_chooser_set_filter(chooser, filter.get());
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  // Still valid after `open` is released, because the box keeps its reference to the dialog until
  // the response.
  GtkNativeDialog* dialog = GTK_NATIVE_DIALOG(chooser);
  // The response hands the chooser back, and with it the request.
  g_signal_connect(dialog, "response", G_CALLBACK(OnChooserResponse), open.release());
  gtk_native_dialog_show(dialog);
}

}  // namespace

FileInputChooser::FileInputChooser(WebKitUserContentManager* content_manager,
                                   WebKitWebView* view, GtkWindow* window,
                                   WindowEvents& events)
    : content_manager_(GObjectPtr<WebKitUserContentManager>::Retain(content_manager)),
      view_(GObjectPtr<WebKitWebView>::Retain(view)),
      window_(window),
      events_(events) {
  // GObject sets `window_` to null when the window goes, which may be before this object does. A
  // chooser shown after that simply has no parent.
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  const std::string source(js::kFileInputWatchScript);
  // Runs in every frame, so inputs inside iframes are reported, and at document start, before the
  // page's own scripts. In its own world the script shares the document with the page but not its
  // JavaScript globals.
  GObjectPtr<WebKitUserScript> script =
      GObjectPtr<WebKitUserScript>::Adopt(webkit_user_script_new_for_world(
          source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kWatchWorld, nullptr, nullptr));
  webkit_user_content_manager_add_script(content_manager, script.get());
  webkit_user_content_manager_register_script_message_handler(content_manager,
                                                              kFileInputHandler, kWatchWorld);
  message_handler_id_ = g_signal_connect(content_manager,
                                         "script-message-received::shellkitFileInput",
                                         G_CALLBACK(OnFileInput), this);
  chooser_handler_id_ =
      g_signal_connect(view, "run-file-chooser", G_CALLBACK(OnRunFileChooser), this);
}

FileInputChooser::~FileInputChooser() {
  // Both callbacks hold a bare `this`, so they must be disconnected before it goes. The references
  // kept since construction make sure the manager and the view are still there to disconnect from.
  g_signal_handler_disconnect(content_manager_.get(), message_handler_id_);
  g_signal_handler_disconnect(view_.get(), chooser_handler_id_);
  webkit_user_content_manager_unregister_script_message_handler(content_manager_.get(),
                                                                kFileInputHandler, kWatchWorld);
  if (window_ != nullptr) {
    g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  }
}

void FileInputChooser::OnFileInput(WebKitUserContentManager*, JSCValue* value, gpointer self) {
  if (!jsc_value_is_object(value)) return;
  auto* chooser = static_cast<FileInputChooser*>(self);
  // The page cancelled the click: no chooser comes for it.
  GObjectPtr<JSCValue> cancelled =
      GObjectPtr<JSCValue>::Adopt(jsc_value_object_get_property(value, "cancelled"));
  if (cancelled && jsc_value_is_boolean(cancelled.get()) && jsc_value_to_boolean(cancelled.get())) {
    chooser->last_activation_.reset();
    return;
  }
  GObjectPtr<JSCValue> accept =
      GObjectPtr<JSCValue>::Adopt(jsc_value_object_get_property(value, "accept"));
  GObjectPtr<JSCValue> multiple =
      GObjectPtr<JSCValue>::Adopt(jsc_value_object_get_property(value, "multiple"));
  // A message without a text `accept` and a true-or-false `multiple` is ignored, and an earlier
  // activation stays as it was.
  if (!accept || !jsc_value_is_string(accept.get()) || !multiple ||
      !jsc_value_is_boolean(multiple.get())) {
    return;
  }
  GCharPtr accept_text = GCharPtr::Adopt(jsc_value_to_string(accept.get()));
  // Replaces any earlier activation. The steady clock keeps its age right when the system time is
  // changed.
  chooser->last_activation_ =
      Activation{.accept = accept_text ? accept_text.get() : "",
                 .multiple = jsc_value_to_boolean(multiple.get()) != FALSE,
                 .at = Clock::now()};
}

gboolean FileInputChooser::OnRunFileChooser(WebKitWebView*, WebKitFileChooserRequest* request,
                                            gpointer self) {
  auto* chooser = static_cast<FileInputChooser*>(self);
  // Taken out whatever the outcome, so one activation serves at most one request.
  std::optional<Activation> activation = std::exchange(chooser->last_activation_, std::nullopt);
  // With the limit of 2 s, a request 1.5 s after the activation goes on and one after 2.5 s does
  // not. FALSE lets the engine show its own chooser.
  if (!activation || Clock::now() - activation->at > kActivationFreshness) return FALSE;
  // Not the input that was activated (a picker opened by other means).
  if (activation->multiple != (webkit_file_chooser_request_get_select_multiple(request) != FALSE)) {
    return FALSE;
  }
  std::optional<FileChooserFilter> accepted =
      chooser->events_.OnFileChooserRequested(activation->accept);
  if (!accepted) return FALSE;
  ShowChooser(chooser->window_, request, *accepted);
  // TRUE tells the engine that the request is handled here, although its answer is still to come
  // from OnChooserResponse.
  return TRUE;
}

}  // namespace shellkit::gtk
