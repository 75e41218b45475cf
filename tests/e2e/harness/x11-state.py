# Asks the window manager to change a window's state, as a task bar or the
# title bar's buttons do: a _NET_WM_STATE client message to the root window.
# Usage: x11-state.py WINDOW_ID add|remove maximized|fullscreen
import sys

from Xlib import X, display, protocol

ACTIONS = {"remove": 0, "add": 1}
STATES = {
    "maximized": ("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"),
    "fullscreen": ("_NET_WM_STATE_FULLSCREEN", None),
}

dpy = display.Display()
window = dpy.create_resource_object("window", int(sys.argv[1], 0))
first, second = STATES[sys.argv[3]]
atoms = [dpy.intern_atom(first), dpy.intern_atom(second) if second else 0]
event = protocol.event.ClientMessage(
    window=window, client_type=dpy.intern_atom("_NET_WM_STATE"),
    data=(32, [ACTIONS[sys.argv[2]], atoms[0], atoms[1], 1, 0]))
dpy.screen().root.send_event(
    event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
dpy.sync()
dpy.close()
