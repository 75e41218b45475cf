#!/usr/bin/env python3
"""Draws src/assets/orvane-square.png: a 64x64 RGBA outline pictogram of a
handheld device standing in front of a wide screen, dark grey (#313438) on a
transparent ground.

Only the Python 3 standard library is used:
  python3 tools/artwork/make-start-page-pictogram.py
"""

import os
import struct
import zlib

SIZE = 64
INK = (0x31, 0x34, 0x38)
STROKE = 3.0
SUPERSAMPLE = 4
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                   "..", "..", "src", "assets", "orvane-square.png")

# Shapes as (centre x, centre y, half width, half height, corner radius).
SCREEN = (27.0, 26.0, 22.0, 15.0, 3.0)
DEVICE = (49.0, 39.0, 9.0, 15.0, 3.0)


def rounded_box(shape, x, y):
    cx, cy, hw, hh, r = shape
    qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    outside = (max(qx, 0.0) ** 2 + max(qy, 0.0) ** 2) ** 0.5
    return outside + min(max(qx, qy), 0.0) - r


def segment(ax, ay, bx, by, x, y):
    px, py, ex, ey = x - ax, y - ay, bx - ax, by - ay
    t = min(max((px * ex + py * ey) / (ex * ex + ey * ey), 0.0), 1.0)
    return ((px - ex * t) ** 2 + (py - ey * t) ** 2) ** 0.5


def inked(x, y):
    half = STROKE / 2
    device = rounded_box(DEVICE, x, y)
    if abs(device) <= half:
        return True
    if segment(46.0, 29.5, 52.0, 29.5, x, y) <= 1.0:  # earpiece slot
        return True
    if ((x - 49.0) ** 2 + (y - 49.5) ** 2) ** 0.5 <= 1.6:  # home button
        return True
    if device <= half + 2.0:  # the device hides what lies behind it
        return False
    if abs(rounded_box(SCREEN, x, y)) <= half:
        return True
    if segment(24.0, 41.0, 24.0, 48.0, x, y) <= half:  # stand
        return True
    return segment(14.0, 49.0, 34.0, 49.0, x, y) <= half  # foot


def render():
    out = bytearray()
    n = SUPERSAMPLE
    for py in range(SIZE):
        for px in range(SIZE):
            hits = sum(inked(px + (sx + 0.5) / n, py + (sy + 0.5) / n)
                       for sy in range(n) for sx in range(n))
            alpha = round(255 * hits / (n * n))
            out += bytes(INK) + bytes([alpha]) if alpha else b"\0\0\0\0"
    return bytes(out)


def png(size, rgba):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    rows = b"".join(b"\0" + rgba[y * size * 4:(y + 1) * size * 4] for y in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    with open(OUT, "wb") as f:
        f.write(png(SIZE, render()))
