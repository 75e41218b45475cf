#!/usr/bin/env python3
"""Presses an element as a screen reader's user does (its first action).

Usage: atspi-press.py ROLE NAME PID...

Looks through the windows of the given processes (the program and its web
processes) for an element with that role and name, performs its
first action ("click" for a button) and prints {"pressed": true} as JSON, or
{"pressed": false} when there is no such element yet. Works the same under
X11 and Wayland: it needs no input device, only the accessibility bus of
the session bus in DBUS_SESSION_BUS_ADDRESS.
"""
import json
import sys

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi  # noqa: E402


def find(node, role, name):
    try:
        if node.get_role_name() == role and (node.get_name() or '') == name:
            return node
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            found = child is not None and find(child, role, name)
            if found:
                return found
    except Exception:  # the element went away meanwhile
        pass
    return None


def main():
    role, name = sys.argv[1], sys.argv[2]
    pids = {int(pid) for pid in sys.argv[3:]}
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_process_id() not in pids:
            continue
        element = find(app, role, name)
        if element:
            Atspi.Action.do_action(element, 0)
            json.dump({'pressed': True}, sys.stdout)
            return
    json.dump({'pressed': False}, sys.stdout)


main()
