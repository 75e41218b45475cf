# Drags files onto an X11 window the way a file manager does: an XDND
# (version 5) drag source that offers text/uri-list and answers the
# target's requests for the data.
#
# Usage: xdnd-drag.py WINDOW_ID drop|leave[/PACE_MS] X,Y[;X,Y...] PATH...
# (points in the window's own coordinates)
#   drop   enter, one position message per point, then drop
#   leave  enter, the positions, then leave without dropping
#   /PACE_MS  the positions follow each other every PACE_MS milliseconds,
#          as a quick hand moves, without waiting for the target's status
#          replies (which are then collected as they come)
# Prints one JSON object: the target's status replies (per position, every
# status that came before the next message) and, for a drop, its
# finished message and the data requests it made.
import json
import select
import sys
import time
from urllib.parse import quote

from Xlib import X, Xatom, display, protocol

TIMEOUT_S = 20
SETTLE_S = 0.5

window_id = int(sys.argv[1], 0)
mode, _, pace = sys.argv[2].partition("/")
pace_s = int(pace) / 1000 if pace else None
points = [tuple(int(v) for v in p.split(",")) for p in sys.argv[3].split(";")]
paths = sys.argv[4:]
uri_list = "".join("file://" + quote(p) + "\r\n" for p in paths).encode()

dpy = display.Display()
screen = dpy.screen()
atom = dpy.intern_atom
XDND = {name: atom(name) for name in (
    "XdndAware", "XdndSelection", "XdndEnter", "XdndPosition", "XdndStatus",
    "XdndLeave", "XdndDrop", "XdndFinished", "XdndActionCopy", "TARGETS")}
URI_LIST = atom("text/uri-list")

target = dpy.create_resource_object("window", window_id)
aware = target.get_full_property(XDND["XdndAware"], Xatom.ATOM)
if aware is None:
    sys.exit("the window is not XdndAware")
version = min(5, aware.value[0])

source = screen.root.create_window(
    -10, -10, 1, 1, 0, X.CopyFromParent, X.InputOnly, X.CopyFromParent,
    event_mask=X.PropertyChangeMask)

# A server timestamp, as the selection and the drop messages need one.
source.change_property(atom("_XDND_SOURCE_TIME"), Xatom.STRING, 8, b"t")
dpy.flush()
while True:
    event = dpy.next_event()
    if event.type == X.PropertyNotify:
        timestamp = event.time
        break
source.set_selection_owner(XDND["XdndSelection"], timestamp)

result = {"version": version, "statuses": [], "requests": [], "finished": None}


def send(kind, data):
    message = protocol.event.ClientMessage(
        window=target, client_type=XDND[kind], data=(32, data + [0] * (5 - len(data))))
    target.send_event(message, event_mask=X.NoEventMask)
    dpy.sync()


def answer_request(event):
    requested = dpy.get_atom_name(event.target)
    result["requests"].append(requested)
    prop = event.property or event.target
    requestor = event.requestor
    if event.target == URI_LIST:
        requestor.change_property(prop, URI_LIST, 8, uri_list)
    elif event.target == XDND["TARGETS"]:
        requestor.change_property(prop, Xatom.ATOM, 32, [XDND["TARGETS"], URI_LIST])
    else:
        prop = X.NONE
    notify = protocol.event.SelectionNotify(
        time=event.time, requestor=requestor, selection=event.selection,
        target=event.target, property=prop)
    requestor.send_event(notify)
    dpy.flush()


def wait_for(kind, timeout=TIMEOUT_S):
    """Serves data requests until the target sends a message of `kind`."""
    deadline = time.monotonic() + timeout
    while True:
        while dpy.pending_events():
            event = dpy.next_event()
            if event.type == X.SelectionRequest:
                answer_request(event)
            elif event.type == X.ClientMessage and event.client_type == XDND[kind]:
                return event.data[1]
        left = deadline - time.monotonic()
        if left <= 0:
            return None
        select.select([dpy.fileno()], [], [], min(left, 0.1))


def status_of(data):
    return {"accepted": bool(data[1] & 1),
            "action": dpy.get_atom_name(data[4]) if data[4] else None}


def serve_for(seconds):
    """Serves data requests and collects status replies for `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        while dpy.pending_events():
            event = dpy.next_event()
            if event.type == X.SelectionRequest:
                answer_request(event)
            elif event.type == X.ClientMessage and event.client_type == XDND["XdndStatus"]:
                result["statuses"].append([status_of(event.data[1])])
        left = deadline - time.monotonic()
        if left <= 0:
            return
        select.select([dpy.fileno()], [], [], left)


send("XdndEnter", [source.id, version << 24, URI_LIST])
for x, y in points:
    spot = screen.root.translate_coords(target, x, y)
    x, y = spot.x, spot.y
    send("XdndPosition", [source.id, 0, (x << 16) | y, timestamp, XDND["XdndActionCopy"]])
    if pace_s is not None:
        serve_for(pace_s)
        continue
    # The answer to this position, then any later ones the target sends
    # on its own (for instance once it has read the data).
    data = wait_for("XdndStatus")
    answers = [] if data is None else [status_of(data)]
    while data is not None:
        data = wait_for("XdndStatus", timeout=SETTLE_S)
        if data is not None:
            answers.append(status_of(data))
    result["statuses"].append(answers)

if mode == "leave":
    send("XdndLeave", [source.id])
else:
    send("XdndDrop", [source.id, 0, timestamp])
    data = wait_for("XdndFinished")
    result["finished"] = None if data is None else {
        "accepted": bool(data[1] & 1),
        "action": dpy.get_atom_name(data[2]) if data[2] else None,
    }

print(json.dumps(result))
dpy.close()
