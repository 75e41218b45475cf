#include "shellkit/gtk/session_end.h"

#include <cstring>
#include <utility>

namespace shellkit::gtk {
namespace {

constexpr char kManagerName[] = "org.gnome.SessionManager";
constexpr char kManagerPath[] = "/org/gnome/SessionManager";
constexpr char kManagerInterface[] = "org.gnome.SessionManager";
constexpr char kClientInterface[] = "org.gnome.SessionManager.ClientPrivate";
constexpr guint kInhibitLogout = 1;
// A session manager that takes longer than this to answer is not waited for.
constexpr int kCallTimeoutMs = 5000;

}  // namespace

SessionEndWatch::SessionEndWatch(GApplication* app, std::string app_id, std::string reason,
                                 SessionEndQuery query, std::function<void()> end)
    : app_(app),
      app_id_(std::move(app_id)),
      reason_(std::move(reason)),
      query_(std::move(query)),
      end_(std::move(end)) {
  startup_handler_ = g_signal_connect(app_, "startup", G_CALLBACK(OnStartup), this);
}

SessionEndWatch::~SessionEndWatch() {
  g_signal_handler_disconnect(app_, startup_handler_);
  if (!bus_) return;
  if (signal_subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_.get(), signal_subscription_);
  if (client_path_.empty()) return;
  if (std::exchange(end_answer_owed_, false)) Respond(true);
  GObjectPtr<GVariant>::Adopt(
      CallManager("UnregisterClient", g_variant_new("(o)", client_path_.c_str()), nullptr));
  g_dbus_connection_flush_sync(bus_.get(), nullptr, nullptr);
}

void SessionEndWatch::OnStartup(GApplication*, gpointer self) {
  static_cast<SessionEndWatch*>(self)->Register();
}

void SessionEndWatch::Register() {
  GDBusConnection* bus = g_application_get_dbus_connection(app_);
  if (bus == nullptr) return;
  // Kept: the application no longer tells its connection once it has ended.
  bus_ = GObjectPtr<GDBusConnection>::Retain(bus);
  // The session manager's own startup id for the program, if it started it;
  // not handed on to the programs this one starts.
  const char* startup_id = g_getenv("DESKTOP_AUTOSTART_ID");
  std::string client_id = startup_id != nullptr ? startup_id : "";
  g_unsetenv("DESKTOP_AUTOSTART_ID");
  GObjectPtr<GVariant> reply = GObjectPtr<GVariant>::Adopt(CallManager(
      "RegisterClient", g_variant_new("(ss)", app_id_.c_str(), client_id.c_str()), "(o)"));
  if (!reply) return;
  const char* path = nullptr;
  g_variant_get(reply.get(), "(&o)", &path);
  client_path_ = path;
  signal_subscription_ = g_dbus_connection_signal_subscribe(
      bus_.get(), kManagerName, kClientInterface, nullptr, client_path_.c_str(), nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, OnClientSignal, this, nullptr);
}

void SessionEndWatch::OnClientSignal(GDBusConnection*, const char*, const char*, const char*,
                                     const char* signal, GVariant*, gpointer self) {
  auto* watch = static_cast<SessionEndWatch*>(self);
  if (std::strcmp(signal, "QueryEndSession") == 0) {
    watch->OnQueryEnd();
  } else if (std::strcmp(signal, "CancelEndSession") == 0) {
    g_printerr("[shellkit] the session manager called the logout off\n");
    ++watch->queries_;
    watch->Release();
  } else if (std::strcmp(signal, "EndSession") == 0) {
    g_printerr("[shellkit] the desktop session ends; closing the windows\n");
    watch->OnEnd(true);
  } else if (std::strcmp(signal, "Stop") == 0) {
    g_printerr("[shellkit] the session manager stops the program; closing the windows\n");
    watch->OnEnd(false);
  }
}

// The hold is in place before the answer, so that the session manager waits
// for the pages; the windows stay until the session really ends, since the
// logout may still be called off (by the user, or for another program).
void SessionEndWatch::OnQueryEnd() {
  g_printerr("[shellkit] the desktop session is ending; asking the pages whether they may be left\n");
  Hold();
  Respond(true);
  unsigned query = ++queries_;
  query_([this, query](bool may_end) { OnPagesAnswered(query, may_end); });
}

void SessionEndWatch::OnPagesAnswered(unsigned query, bool may_end) {
  if (query != queries_) return;
  if (!may_end) {
    g_printerr("[shellkit] a page stays; the logout waits until it is called off\n");
    return;
  }
  g_printerr("[shellkit] the pages may be left; the logout goes on\n");
  Release();
}

void SessionEndWatch::OnEnd(bool answer) {
  ++queries_;
  end_answer_owed_ = answer;
  end_();
}

void SessionEndWatch::Hold() {
  if (cookie_ != 0) return;
  GObjectPtr<GVariant> reply = GObjectPtr<GVariant>::Adopt(CallManager(
      "Inhibit", g_variant_new("(susu)", app_id_.c_str(), 0U, reason_.c_str(), kInhibitLogout),
      "(u)"));
  if (reply) g_variant_get(reply.get(), "(u)", &cookie_);
}

void SessionEndWatch::Release() {
  if (cookie_ == 0) return;
  GObjectPtr<GVariant>::Adopt(
      CallManager("Uninhibit", g_variant_new("(u)", std::exchange(cookie_, 0)), nullptr));
}

void SessionEndWatch::Respond(bool ok) {
  GErrorPtr error;
  GObjectPtr<GVariant> reply = GObjectPtr<GVariant>::Adopt(g_dbus_connection_call_sync(
      bus_.get(), kManagerName, client_path_.c_str(), kClientInterface, "EndSessionResponse",
      g_variant_new("(bs)", ok, ""), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs,
      nullptr, error.Out()));
  if (!reply) g_printerr("[shellkit] cannot answer the session manager: %s\n", error->message);
}

GVariant* SessionEndWatch::CallManager(const char* method, GVariant* parameters,
                                       const char* reply_type) {
  GErrorPtr error;
  GVariant* reply = g_dbus_connection_call_sync(
      bus_.get(), kManagerName, kManagerPath, kManagerInterface, method, parameters,
      reply_type != nullptr ? G_VARIANT_TYPE(reply_type) : nullptr,
      G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, error.Out());
  // No session manager on the bus: nothing to register with, and no line.
  if (reply == nullptr && std::strcmp(method, "RegisterClient") != 0) {
    g_printerr("[shellkit] the session manager's %s failed: %s\n", method, error->message);
  }
  return reply;
}

}  // namespace shellkit::gtk
