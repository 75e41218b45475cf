#!/usr/bin/env python3
"""Stands in for the file manager on the session bus: owns
org.freedesktop.FileManager1 and appends each call, as a JSON line
{"method": ..., "uris": [...]}, to the file given as the only argument.
Prints "ready" once it owns the name.
"""
import json
import sys

from gi.repository import Gio, GLib

INTERFACE = '''
<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowFolders"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
    <method name="ShowItems"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
    <method name="ShowItemProperties"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
  </interface>
</node>'''

log_path = sys.argv[1]
info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]


def on_call(connection, sender, path, interface, method, parameters, invocation):
    uris, _startup_id = parameters.unpack()
    with open(log_path, 'a', encoding='utf-8') as log:
        log.write(json.dumps({'method': method, 'uris': uris}) + '\n')
    invocation.return_value(None)


def on_bus(connection, name):
    connection.register_object('/org/freedesktop/FileManager1', info, on_call, None, None)


def on_name(connection, name):
    print('ready', flush=True)


def on_lost(connection, name):
    print('could not own ' + name, file=sys.stderr, flush=True)
    sys.exit(1)


Gio.bus_own_name(Gio.BusType.SESSION, 'org.freedesktop.FileManager1',
                 Gio.BusNameOwnerFlags.NONE, on_bus, on_name, on_lost)
GLib.MainLoop().run()
