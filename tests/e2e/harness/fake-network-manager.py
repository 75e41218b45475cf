# A stand-in for NetworkManager on a private bus, for GIO's network monitor
# in the program (GIO_USE_NETWORK_MONITOR=networkmanager with
# DBUS_SYSTEM_BUS_ADDRESS pointing at that bus). It serves the properties GIO
# reads (State, Connectivity, Metered) and announces their change when a line
# "online" or "offline" arrives on standard input. Prints "ready" once it owns
# its name. Usage: fake-network-manager.py BUS_ADDRESS online|offline
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

NAME = "org.freedesktop.NetworkManager"
PATH = "/org/freedesktop/NetworkManager"
INTERFACE = """<node><interface name="org.freedesktop.NetworkManager">
  <property name="State" type="u" access="read"/>
  <property name="Connectivity" type="u" access="read"/>
  <property name="Metered" type="u" access="read"/>
  <property name="NetworkingEnabled" type="b" access="read"/>
  <signal name="StateChanged"><arg name="state" type="u"/></signal>
  <signal name="PropertiesChanged"><arg name="properties" type="a{sv}"/></signal>
</interface></node>"""
STATE_DISCONNECTED, STATE_CONNECTED_GLOBAL = 20, 70
CONNECTIVITY_NONE, CONNECTIVITY_FULL = 1, 4
METERED_GUESS_NO = 4

online = sys.argv[2] == "online"


def properties():
    return {
        "State": GLib.Variant("u", STATE_CONNECTED_GLOBAL if online else STATE_DISCONNECTED),
        "Connectivity": GLib.Variant("u", CONNECTIVITY_FULL if online else CONNECTIVITY_NONE),
        "Metered": GLib.Variant("u", METERED_GUESS_NO),
        "NetworkingEnabled": GLib.Variant("b", True),
    }


bus = Gio.DBusConnection.new_for_address_sync(
    sys.argv[1],
    Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
    None, None)
info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
bus.register_object(PATH, info, None, lambda *args: properties()[args[4]], None)


def announce():
    changed = properties()
    bus.emit_signal(None, PATH, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                    GLib.Variant("(sa{sv}as)", (NAME, changed, [])))
    bus.emit_signal(None, PATH, NAME, "StateChanged", GLib.Variant("(u)", (changed["State"].unpack(),)))
    # GIO's monitor reads the state again on this older signal of the
    # NetworkManager interface itself (after the cache took the new values).
    bus.emit_signal(None, PATH, NAME, "PropertiesChanged", GLib.Variant("(a{sv})", (changed,)))
    bus.flush_sync(None)


def on_line(source, condition):
    global online
    line = sys.stdin.readline()
    if not line:
        loop.quit()
        return False
    online = line.strip() == "online"
    announce()
    print("now " + ("online" if online else "offline"), flush=True)
    return True


Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE,
                               lambda *args: print("ready", flush=True), None)
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_line)
loop = GLib.MainLoop()
loop.run()
