#!/usr/bin/env python3
"""Prints what a screen reader sees of one program's windows, as JSON.

Usage: atspi-tree.py PID...

One object per accessible element, depth first:
  {"role": "push button", "name": "Cancel", "x": .., "y": .., "width": .., "height": ..,
   "depth": 3}
x and y are relative to the element's window; a text field also has
"focused". The program is found on the
accessibility bus of the session bus in DBUS_SESSION_BUS_ADDRESS.
"""
import json
import sys

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi  # noqa: E402


def walk(node, depth, out):
    try:
        role = node.get_role_name()
        name = node.get_name() or ''
        entry = {'role': role, 'name': name, 'depth': depth}
        try:
            box = node.get_extents(Atspi.CoordType.WINDOW)
            entry.update(x=box.x, y=box.y, width=box.width, height=box.height)
        except Exception:  # an element without a place on the screen
            pass
        if role == 'text':
            entry['focused'] = node.get_state_set().contains(Atspi.StateType.FOCUSED)
        out.append(entry)
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None:
                walk(child, depth + 1, out)
    except Exception as error:  # the element went away meanwhile
        out.append({'role': 'gone', 'name': str(error), 'depth': depth})


def main():
    pids = {int(pid) for pid in sys.argv[1:]}
    desktop = Atspi.get_desktop(0)
    out = []
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() in pids:
            walk(app, 0, out)
    json.dump(out, sys.stdout, ensure_ascii=False)


main()
