#ifndef SHELLKIT_GTK_GOBJECT_PTR_H_
#define SHELLKIT_GTK_GOBJECT_PTR_H_

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit/webkit.h>

#include <utility>

namespace shellkit::gtk {

// How a reference of type T is taken and dropped: GObjects by default; the
// specialisations below cover the boxed and plain GLib types the backend
// owns. Every type a GObjectPtr is used with must be known in this header,
// so that all files agree on how it is freed.
template <typename T>
struct GRefTraits {
  static void Ref(T* object) { g_object_ref(object); }
  static void Unref(T* object) { g_object_unref(object); }
};

template <>
struct GRefTraits<WebKitUserScript> {
  static void Ref(WebKitUserScript* script) { webkit_user_script_ref(script); }
  static void Unref(WebKitUserScript* script) { webkit_user_script_unref(script); }
};

template <>
struct GRefTraits<WebKitScriptMessageReply> {
  static void Ref(WebKitScriptMessageReply* reply) { webkit_script_message_reply_ref(reply); }
  static void Unref(WebKitScriptMessageReply* reply) {
    webkit_script_message_reply_unref(reply);
  }
};

template <>
struct GRefTraits<WebKitScriptDialog> {
  static void Ref(WebKitScriptDialog* dialog) { webkit_script_dialog_ref(dialog); }
  static void Unref(WebKitScriptDialog* dialog) { webkit_script_dialog_unref(dialog); }
};
template <>
struct GRefTraits<GBytes> {
  static void Ref(GBytes* bytes) { g_bytes_ref(bytes); }
  static void Unref(GBytes* bytes) { g_bytes_unref(bytes); }
};

template <>
struct GRefTraits<GVariant> {
  static void Ref(GVariant* variant) { g_variant_ref_sink(variant); }
  static void Unref(GVariant* variant) { g_variant_unref(variant); }
};

template <>
struct GRefTraits<SoupMessageHeaders> {
  static void Ref(SoupMessageHeaders* headers) { soup_message_headers_ref(headers); }
  static void Unref(SoupMessageHeaders* headers) { soup_message_headers_unref(headers); }
};

// Plain owned memory: no reference to add, only one to drop.
template <>
struct GRefTraits<char> {
  static void Unref(char* text) { g_free(text); }
};

template <>
struct GRefTraits<GError> {
  static void Unref(GError* error) { g_error_free(error); }
};

// A list whose nodes are owned but whose items are not ("transfer container").
template <>
struct GRefTraits<GSList> {
  static void Unref(GSList* list) { g_slist_free(list); }
};

// Owns one reference to a GObject, a boxed value or GLib-allocated memory.
template <typename T>
class GObjectPtr {
 public:
  GObjectPtr() = default;
  // Takes over a reference the caller owns (a "transfer full" return).
  static GObjectPtr Adopt(T* object) { return GObjectPtr(object); }
  // Adds a reference of its own.
  static GObjectPtr Retain(T* object) {
    if (object != nullptr) GRefTraits<T>::Ref(object);
    return GObjectPtr(object);
  }

  GObjectPtr(GObjectPtr&& other) noexcept
      : object_(std::exchange(other.object_, nullptr)) {}
  GObjectPtr& operator=(GObjectPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  GObjectPtr(const GObjectPtr&) = delete;
  GObjectPtr& operator=(const GObjectPtr&) = delete;
  ~GObjectPtr() { Reset(); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void Reset() {
    if (object_ != nullptr) GRefTraits<T>::Unref(std::exchange(object_, nullptr));
  }
  // For a "(out) transfer full" argument: drops the value held and lets the
  // callee store a new one.
  T** Out() {
    Reset();
    return &object_;
  }

 private:
  explicit GObjectPtr(T* object) : object_(object) {}
  T* object_ = nullptr;
};

using GCharPtr = GObjectPtr<char>;
using GErrorPtr = GObjectPtr<GError>;

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_GOBJECT_PTR_H_
