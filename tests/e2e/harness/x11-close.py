# Asks an X11 window to close, as a window manager does when the user clicks
# the close button: a WM_DELETE_WINDOW client message. Usage: x11-close.py WINDOW_ID
import sys

from Xlib import X, display, error, protocol

dpy = display.Display()
window = dpy.create_resource_object("window", int(sys.argv[1], 0))
wm_protocols = dpy.intern_atom("WM_PROTOCOLS")
wm_delete = dpy.intern_atom("WM_DELETE_WINDOW")
supported = window.get_wm_protocols() or []
if wm_delete not in supported:
    sys.exit("the window does not take WM_DELETE_WINDOW")
event = protocol.event.ClientMessage(
    window=window, client_type=wm_protocols, data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
window.send_event(event, event_mask=X.NoEventMask)
# A round trip, not just a flush: closing the connection right after a flush
# has lost the request now and then (the program never got the message).
# A program that closes at once can take its X server with it (xvfb-run ends
# with the program) before this connection is closed: the request was then
# delivered and acted on.
try:
    dpy.sync()
    dpy.close()
except error.ConnectionClosedError:
    pass
