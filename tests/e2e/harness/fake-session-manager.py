# A stand-in for the desktop's session manager (the org.gnome.SessionManager
# interface that GTK registers with) on the run's private session bus. It
# takes client registrations and logout inhibitors and, on command, ends the
# session as a session manager does: QueryEndSession to each client, then,
# once the clients answered and no inhibitor is left, EndSession.
#
# Usage: fake-session-manager.py BUS_ADDRESS COMMAND_FIFO EVENT_LOG
# Commands (one a line on the fifo): "logout" (query, then end when nothing
# inhibits), "cancel" (CancelEndSession to each client). Every event is one
# JSON line appended to EVENT_LOG; the first is {"event": "ready"}.
import json
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

NAME = "org.gnome.SessionManager"
PATH = "/org/gnome/SessionManager"
MANAGER_XML = """<node><interface name="org.gnome.SessionManager">
  <method name="RegisterClient"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="o" direction="out"/></method>
  <method name="UnregisterClient"><arg type="o" direction="in"/></method>
  <method name="Inhibit"><arg type="s" direction="in"/><arg type="u" direction="in"/>
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="u" direction="out"/></method>
  <method name="Uninhibit"><arg type="u" direction="in"/></method>
  <method name="IsInhibited"><arg type="u" direction="in"/><arg type="b" direction="out"/></method>
</interface></node>"""
CLIENT_XML = """<node><interface name="org.gnome.SessionManager.ClientPrivate">
  <method name="EndSessionResponse"><arg type="b" direction="in"/><arg type="s" direction="in"/></method>
  <signal name="QueryEndSession"><arg type="u"/></signal>
  <signal name="EndSession"><arg type="u"/></signal>
  <signal name="CancelEndSession"/>
  <signal name="Stop"/>
</interface></node>"""
INHIBIT_LOGOUT = 1

bus_address, fifo_path, log_path = sys.argv[1:4]
log = open(log_path, "a", buffering=1)
clients = {}  # object path -> {"owner", "app_id", "registration", "answered"}
inhibitors = {}  # cookie -> {"owner", "app_id", "reason", "flags"}
next_cookie = [1]
phase = ["running"]


def say(event, **facts):
    log.write(json.dumps({"event": event, **facts}, ensure_ascii=False) + "\n")


bus = Gio.DBusConnection.new_for_address_sync(
    bus_address,
    Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
    None, None)
manager_info = Gio.DBusNodeInfo.new_for_xml(MANAGER_XML).interfaces[0]
client_info = Gio.DBusNodeInfo.new_for_xml(CLIENT_XML).interfaces[0]


def emit(path, signal, args=None):
    bus.emit_signal(None, path, "org.gnome.SessionManager.ClientPrivate", signal, args)


def logout_inhibited():
    return any(i["flags"] & INHIBIT_LOGOUT for i in inhibitors.values())


def advance():
    # Query phase over once every client answered and nothing inhibits.
    if phase[0] == "query" and all(c["answered"] for c in clients.values()) and not logout_inhibited():
        phase[0] = "end"
        for client in clients.values():
            client["answered"] = False
        say("end-session", clients=len(clients))
        for path in list(clients):
            emit(path, "EndSession", GLib.Variant("(u)", (0,)))
    if phase[0] == "end" and all(c["answered"] for c in clients.values()):
        phase[0] = "ended"
        say("session-ended")


def on_client_call(connection, sender, path, interface, method, params, invocation):
    if method == "EndSessionResponse":
        ok, reason = params.unpack()
        if path in clients:
            clients[path]["answered"] = True
        say("response", path=path, ok=ok, reason=reason, phase=phase[0])
        invocation.return_value(None)
        advance()


def remove_client(path):
    client = clients.pop(path, None)
    if client is not None:
        bus.unregister_object(client["registration"])
        say("client-gone", path=path)
        advance()


def on_manager_call(connection, sender, path, interface, method, params, invocation):
    if method == "RegisterClient":
        app_id, startup_id = params.unpack()
        client_path = "/org/gnome/SessionManager/Client%d" % (len(clients) + 1)
        registration = bus.register_object(client_path, client_info, on_client_call, None, None)
        clients[client_path] = {"owner": sender, "app_id": app_id, "registration": registration,
                                "answered": False}
        say("registered", app_id=app_id, path=client_path)
        invocation.return_value(GLib.Variant("(o)", (client_path,)))
    elif method == "UnregisterClient":
        (client_path,) = params.unpack()
        invocation.return_value(None)
        remove_client(client_path)
    elif method == "Inhibit":
        app_id, toplevel, reason, flags = params.unpack()
        cookie = next_cookie[0]
        next_cookie[0] += 1
        inhibitors[cookie] = {"owner": sender, "app_id": app_id, "reason": reason, "flags": flags}
        say("inhibit", cookie=cookie, app_id=app_id, reason=reason, flags=flags)
        invocation.return_value(GLib.Variant("(u)", (cookie,)))
    elif method == "Uninhibit":
        (cookie,) = params.unpack()
        inhibitors.pop(cookie, None)
        say("uninhibit", cookie=cookie)
        invocation.return_value(None)
        advance()
    elif method == "IsInhibited":
        (flags,) = params.unpack()
        inhibited = any(i["flags"] & flags for i in inhibitors.values())
        invocation.return_value(GLib.Variant("(b)", (inhibited,)))


# A client or inhibitor whose connection goes is forgotten, as the real
# session manager does.
def on_name_owner_changed(connection, sender, path, interface, signal, params):
    name, old, new = params.unpack()
    # Only a connection going (its unique name losing its owner), not one
    # of its well-known names being released.
    if new or not old or name != old:
        return
    for cookie in [c for c, i in inhibitors.items() if i["owner"] == old]:
        inhibitors.pop(cookie)
        say("uninhibit", cookie=cookie, why="owner gone")
    for client_path in [p for p, c in clients.items() if c["owner"] == old]:
        remove_client(client_path)
    advance()


bus.signal_subscribe("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                     "/org/freedesktop/DBus", None, Gio.DBusSignalFlags.NONE, on_name_owner_changed)
bus.register_object(PATH, manager_info, on_manager_call, None, None)


def on_command(channel, condition):
    line = channel.readline()
    if not line:
        return True
    command = line.strip()
    if command == "logout":
        phase[0] = "query"
        for client in clients.values():
            client["answered"] = False
        say("query-end-session", clients=len(clients))
        for path in list(clients):
            emit(path, "QueryEndSession", GLib.Variant("(u)", (0,)))
        advance()
    elif command == "cancel":
        phase[0] = "running"
        say("cancel-end-session")
        for path in list(clients):
            emit(path, "CancelEndSession")
    return True


# Opened read-write so that the fifo never reports end of file.
fifo = GLib.IOChannel.new_file(fifo_path, "r+")
GLib.io_add_watch(fifo, GLib.PRIORITY_DEFAULT, GLib.IOCondition.IN, on_command)
Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE,
                               lambda *args: say("ready"), None)
GLib.MainLoop().run()
