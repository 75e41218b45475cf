#!/usr/bin/env python3
"""Draws the application icon set: an isometric cube in the brand gradient.

Writes, next to this script:
  32x32.png, 128x128.png, 128x128@2x.png  packaging icons
  icon.ico                                 16 to 256 pixels, PNG entries
  icon.icns                                16 to 512 pixels, PNG entries
  window-icon-32x32.rgba                   raw 32x32 RGBA (row-major, not
                                           premultiplied) for the window icon

Only the Python 3 standard library is used, so the output is reproducible:
  python3 native/icons-3dshape/make-icons.py
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

BLUE = (0x53, 0x77, 0xFF)
VIOLET = (0x98, 0x59, 0xEE)
DEEP_VIOLET = (0x5B, 0x05, 0xD1)
WHITE = (0xFF, 0xFF, 0xFF)

# The cube in a 256 x 256 design space: a hexagon around the centre C.
TOP, UR, LR, BOTTOM, LL, UL = (128, 20), (228, 78), (228, 184), (128, 242), (28, 184), (28, 78)
C = (128, 136)
FACE_GAP = 7.0  # width of the transparent seam between faces, design units


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def gradient(x, y):
    t = min(max((x + y - 60) / 400.0, 0.0), 1.0)
    return mix(BLUE, VIOLET, t)


def convex_sdf(poly, x, y):
    """Signed distance-like value: negative inside a clockwise convex polygon."""
    worst = -1e9
    n = len(poly)
    for i in range(n):
        (ax, ay), (bx, by) = poly[i], poly[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        length = (ex * ex + ey * ey) ** 0.5
        # Outward normal of a clockwise polygon in y-down coordinates.
        d = ((x - ax) * ey - (y - ay) * ex) / length
        worst = max(worst, d)
    return worst


FACES = (
    ((TOP, UR, C, UL), lambda x, y: mix(gradient(x, y), WHITE, 0.22)),
    ((UL, C, BOTTOM, LL), lambda x, y: gradient(x, y)),
    ((C, UR, LR, BOTTOM), lambda x, y: mix(gradient(x, y), DEEP_VIOLET, 0.35)),
)


def sample(x, y):
    for poly, shade in FACES:
        if convex_sdf(poly, x, y) < -FACE_GAP / 2:
            return shade(x, y)
    return None


def render(size):
    """Returns size*size RGBA bytes, not premultiplied."""
    ss = 4 if size <= 64 else (3 if size <= 256 else 2)
    scale = 256.0 / size
    out = bytearray()
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(ss):
                for sx in range(ss):
                    colour = sample((px + (sx + 0.5) / ss) * scale, (py + (sy + 0.5) / ss) * scale)
                    if colour is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += colour[i]
            if hits:
                out += bytes(round(a / hits) for a in acc)
                out.append(round(255 * hits / (ss * ss)))
            else:
                out += b"\0\0\0\0"
    return bytes(out)


def png(size, rgba):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    rows = b"".join(b"\0" + rgba[y * size * 4:(y + 1) * size * 4] for y in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def ico(pngs):
    sizes = sorted(pngs)
    offset = 6 + 16 * len(sizes)
    head = struct.pack("<HHH", 0, 1, len(sizes))
    entries, blobs = b"", b""
    for s in sizes:
        data = pngs[s]
        dim = 0 if s >= 256 else s
        entries += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        blobs += data
    return head + entries + blobs


ICNS_TYPES = {16: b"icp4", 32: b"icp5", 64: b"icp6", 128: b"ic07", 256: b"ic08", 512: b"ic09"}


def icns(pngs):
    body = b"".join(ICNS_TYPES[s] + struct.pack(">I", 8 + len(pngs[s])) + pngs[s]
                    for s in sorted(ICNS_TYPES))
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    pixels = {s: render(s) for s in (16, 24, 32, 48, 64, 128, 256, 512)}
    pngs = {s: png(s, rgba) for s, rgba in pixels.items()}
    write("32x32.png", pngs[32])
    write("128x128.png", pngs[128])
    write("128x128@2x.png", pngs[256])
    write("icon.ico", ico({s: pngs[s] for s in (16, 24, 32, 48, 64, 128, 256)}))
    write("icon.icns", icns(pngs))
    write("window-icon-32x32.rgba", pixels[32])


if __name__ == "__main__":
    main()
