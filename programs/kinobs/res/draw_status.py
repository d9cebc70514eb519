#!/usr/bin/env python3
"""Draws the observation page's receiver status lamps as 24-bit bitmaps (24 x 24): red while the
solution is not fixed (status_red.bmp), blue once it is (status_blue.bmp). Run it in this folder
to redraw them: python3 draw_status.py"""

import struct

W, H = 24, 24
PAPER = (255, 255, 255)
INK = (0, 0, 0)


def lamp(colour, name):
    px = [[PAPER] * W for _ in range(H)]
    cx, cy, r = 11.5, 11.5, 10.5
    for y in range(H):
        for x in range(W):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= r - 1.2:
                px[y][x] = colour
            elif d <= r:
                px[y][x] = INK
    row = (W * 3 + 3) & ~3
    data = b""
    for y in reversed(range(H)):
        line = b"".join(bytes((b, g, r)) for (r, g, b) in px[y])
        data += line + b"\0" * (row - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(name, "wb") as f:
        f.write(header + info + data)


lamp((220, 0, 0), "status_red.bmp")
lamp((0, 64, 230), "status_blue.bmp")
