# Prints what a window tells the desktop about itself, as JSON:
# {"wm_class": [instance, class], "gtk_application_id": text or null,
#  "icons": [[width, height], ...]} (the images of _NET_WM_ICON, in order).
# Usage: x11-window-icons.py WINDOW_ID
import json
import sys

from Xlib import X, Xatom, display

dpy = display.Display()
window = dpy.create_resource_object("window", int(sys.argv[1], 0))

wm_class = window.get_wm_class()
app_id = window.get_full_property(dpy.intern_atom("_GTK_APPLICATION_ID"), X.AnyPropertyType)
icon = window.get_full_property(dpy.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)

sizes = []
values = list(icon.value) if icon else []
at = 0
while at + 2 <= len(values):
    width, height = values[at], values[at + 1]
    sizes.append([width, height])
    at += 2 + width * height

print(json.dumps({
    "wm_class": list(wm_class) if wm_class else None,
    "gtk_application_id": app_id.value.decode() if app_id else None,
    "icons": sizes,
}))
dpy.close()
