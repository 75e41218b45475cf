// A bare WebKitGTK window for the benchmarks: one GTK 4 window holding one
// web view that loads one address, and nothing else. The benchmarks run it
// next to the shell to tell the engine's own cost from the shell's.
//
//   bare-webview [--greet] URL        (or the URL in BARE_WEBVIEW_URL)
//
// --greet registers a message handler with reply named "greet" in the
// page's own script world. It answers at once, with the text the shell's
// greet command gives:
//   await webkit.messageHandlers.greet.postMessage({ name: "x" })
//   -> "Hello, x! You've been greeted from the native side!"
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr char kGreetHandler[] = "greet";
constexpr char kTitle[] = "bare-webview";
// The size of the shell's main window.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, GObjectUnref>;

struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};
using OwnedText = std::unique_ptr<char, GFree>;

struct Options {
  std::string url;
  bool greet = false;
};

std::string NameOf(JSCValue* message) {
  if (!jsc_value_is_object(message)) return {};
  Owned<JSCValue> name(jsc_value_object_get_property(message, "name"));
  if (!name || !jsc_value_is_string(name.get())) return {};
  OwnedText text(jsc_value_to_string(name.get()));
  return text ? std::string(text.get()) : std::string();
}

gboolean OnGreet(WebKitUserContentManager*, JSCValue* message,
                 WebKitScriptMessageReply* reply, gpointer) {
  std::string text = "Hello, " + NameOf(message) + "! You've been greeted from the native side!";
  Owned<JSCValue> answer(jsc_value_new_string(jsc_value_get_context(message), text.c_str()));
  webkit_script_message_reply_return_value(reply, answer.get());
  return TRUE;
}

void OnActivate(GtkApplication* app, gpointer data) {
  const Options& options = *static_cast<const Options*>(data);
  Owned<WebKitUserContentManager> content(webkit_user_content_manager_new());
  if (options.greet) {
    webkit_user_content_manager_register_script_message_handler_with_reply(
        content.get(), kGreetHandler, nullptr);
    g_signal_connect(content.get(), "script-message-with-reply-received::greet",
                     G_CALLBACK(OnGreet), nullptr);
  }
  // The view holds its own reference to the content manager; the window
  // owns the view.
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager",
                                            content.get(), nullptr));
  GtkWindow* window = GTK_WINDOW(gtk_application_window_new(app));
  gtk_window_set_title(window, kTitle);
  gtk_window_set_default_size(window, kWidth, kHeight);
  gtk_window_set_child(window, view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), options.url.c_str());
  gtk_window_present(window);
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--greet") {
      options.greet = true;
    } else if (!arg.starts_with("--") && options.url.empty()) {
      options.url = arg;
    } else {
      return false;
    }
  }
  if (options.url.empty()) {
    const char* url = g_getenv("BARE_WEBVIEW_URL");
    if (url != nullptr) options.url = url;
  }
  return !options.url.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s [--greet] URL   (or BARE_WEBVIEW_URL=URL)\n", argv[0]);
    return 2;
  }
  Owned<GtkApplication> app(
      gtk_application_new("com.orvane.BareWebview", G_APPLICATION_NON_UNIQUE));
  g_signal_connect(app.get(), "activate", G_CALLBACK(OnActivate), &options);
  return g_application_run(G_APPLICATION(app.get()), 0, nullptr);
}
