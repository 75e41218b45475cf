# Another application's window for focus tests: "start" maps a window over
# the whole screen, gives it the keyboard focus and leaves it there (its
# process stays in the background until "stop"); "top" prints the id of the
# topmost mapped top-level window (stacking order as the X server keeps it).
# Usage: x11-cover.py start|stop|top
import os
import signal
import sys
import tempfile
import time

from Xlib import X, display

PID_FILE = os.path.join(tempfile.gettempdir(), "x11-cover-%s.pid" % os.environ["DISPLAY"].replace(":", ""))

command = sys.argv[1]
if command == "stop":
    try:
        with open(PID_FILE) as f:
            os.kill(int(f.read()), signal.SIGTERM)
        os.unlink(PID_FILE)
    except (OSError, ValueError):
        pass
    sys.exit(0)

dpy = display.Display()
root = dpy.screen().root
if command == "top":
    for child in reversed(root.query_tree().children):
        attributes = child.get_attributes()
        if attributes.map_state == X.IsViewable and not attributes.override_redirect:
            print(child.id)
            break
    sys.exit(0)

# start: the window lives in a child process; the parent returns once the
# focus is set.
read_end, write_end = os.pipe()
if os.fork() == 0:
    os.close(read_end)
    os.setsid()
    # Let go of the caller's output, which it waits on.
    devnull = os.open(os.devnull, os.O_RDWR)
    for fd in (0, 1, 2):
        os.dup2(devnull, fd)
    dpy = display.Display()
    screen = dpy.screen()
    window = screen.root.create_window(0, 0, screen.width_in_pixels, screen.height_in_pixels, 0,
                                       screen.root_depth, X.InputOutput, X.CopyFromParent,
                                       background_pixel=screen.white_pixel)
    window.set_wm_name("cover")
    window.map()
    dpy.sync()
    for _ in range(50):
        if window.get_attributes().map_state == X.IsViewable:
            break
        time.sleep(0.05)
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    dpy.sync()
    with open(PID_FILE, "w") as f:
        f.write(str(os.getpid()))
    os.write(write_end, b"1")
    os.close(write_end)
    signal.signal(signal.SIGTERM, lambda *args: sys.exit(0))
    while True:
        time.sleep(3600)
os.close(write_end)
os.read(read_end, 1)
