#!/usr/bin/env python3
"""Draws the survey data store's icon (a coordinate sheet with a control-point mark) as a
16-colour .ico with a 32 x 32 and a 16 x 16 image. Run it in this folder to redraw it:
python3 draw_icon.py"""

import struct

# Colours of the 16-colour palette used here, as (red, green, blue).
COLOURS = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, GREY, SILVER, RED, NAVY, WHITE, TEAL = 0, 8, 7, 9, 4, 15, 6
CLEAR = None


def sheet(size):
    """The picture at the given size: rows of (colour index or CLEAR)."""
    s = size / 32.0
    pixels = [[CLEAR] * size for _ in range(size)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(int(y0 * s), int(y1 * s) + 1):
            for x in range(int(x0 * s), int(x1 * s) + 1):
                if 0 <= x < size and 0 <= y < size:
                    pixels[y][x] = colour

    # The sheet: a white page with a grey edge and a navy title row.
    fill(3, 2, 26, 29, GREY)
    fill(4, 3, 25, 28, WHITE)
    fill(4, 3, 25, 7, NAVY)
    # Table rules: a number column and rows of coordinates.
    for row in range(11, 28, 4):
        fill(5, row, 24, row, SILVER)
    fill(10, 8, 10, 27, SILVER)
    # The control-point mark: a red triangle with a black centre dot, lower right.
    cx, top, base = 22.0, 15.0, 29.0
    for y in range(int(top * s), int(base * s) + 1):
        half = (y / s - top) * 0.55
        for x in range(int((cx - half) * s), int((cx + half) * s) + 1):
            if 0 <= x < size and 0 <= y < size:
                pixels[y][x] = RED
    fill(21, 22, 23, 24, BLACK)
    return pixels


def image(size):
    """One icon image: BITMAPINFOHEADER, palette, 4-bit colour rows and the 1-bit mask, bottom up."""
    pixels = sheet(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in COLOURS)
    colour_stride = (size * 4 + 31) // 32 * 4
    mask_stride = (size + 31) // 32 * 4
    colour = b''
    mask = b''
    for y in reversed(range(size)):
        row = bytearray(colour_stride)
        bits = bytearray(mask_stride)
        for x in range(size):
            p = pixels[y][x]
            if p is CLEAR:
                bits[x // 8] |= 0x80 >> (x % 8)
                p = 0
            row[x // 2] |= p << (4 if x % 2 == 0 else 0)
        colour += bytes(row)
        mask += bytes(bits)
    return header + palette + colour + mask


def icon_file(sizes):
    images = [image(n) for n in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', n, n, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return out + b''.join(images)


if __name__ == '__main__':
    with open('pointstore.ico', 'wb') as f:
        f.write(icon_file([32, 16]))
