#!/usr/bin/env python3
"""Makes the Windows program's icon from the icon set's icon.ico.

icon.ico holds its sizes as PNG images, which Explorer shows but the classic
icon readers (LoadImage for the title bar and the task bar's small icon,
installer tools) do not all take. This writes the same pictures with the
small sizes (up to 48 pixels) as 32-bit bitmaps with an alpha channel and
the larger ones as PNG, the layout Windows' own icons use.

  python3 make-windows-icon.py <icon.ico> <output.ico>

Only the Python standard library is used.
"""

import struct
import sys
import zlib

BITMAP_LIMIT = 48


def read_png_rgba(data):
    """Decodes an 8-bit RGBA, non-interlaced PNG into rows of bytes."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG image"
    position = 8
    width = height = 0
    compressed = b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour == 6 and interlace == 0, "only 8-bit RGBA PNG"
        elif kind == b"IDAT":
            compressed += body
    raw = zlib.decompress(compressed)
    stride = width * 4
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            corner = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                estimate = left + up - corner
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[x] = (line[x] + predictor) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def bitmap_entry(width, height, rows):
    """A 32-bit BGRA icon bitmap: header, bottom-up pixels, AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for x in range(width):
            r, g, b, a = row[x * 4:x * 4 + 4]
            pixels += bytes((b, g, r, a))
    mask_stride = ((width + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(width):
            if row[x * 4 + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def main():
    source, target = sys.argv[1], sys.argv[2]
    data = open(source, "rb").read()
    _, kind, count = struct.unpack("<HHH", data[:6])
    assert kind == 1, "not an icon file"
    images = []
    for index in range(count):
        width, height, _, _, _, _, size, offset = struct.unpack(
            "<BBBBHHII", data[6 + 16 * index:22 + 16 * index])
        image = data[offset:offset + size]
        pixels = width or 256
        if pixels <= BITMAP_LIMIT and image[:4] == b"\x89PNG":
            decoded_width, decoded_height, rows = read_png_rgba(image)
            image = bitmap_entry(decoded_width, decoded_height, rows)
        images.append((width, height, image))
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for width, height, image in images:
        out += struct.pack("<BBBBHHII", width, height, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for _, _, image in images:
        out += image
    with open(target, "wb") as file:
        file.write(out)


if __name__ == "__main__":
    main()
