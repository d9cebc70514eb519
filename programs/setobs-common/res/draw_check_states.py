#!/usr/bin/env python3
"""Draws the check-box state images of the computing-station list as one 24-bit bitmap of two
16 x 16 images side by side: an empty box, then a ticked box. Pure red is the transparent
colour. Run it in this folder to redraw it: python3 draw_check_states.py"""

import struct

W, H = 32, 16
CLEAR = (255, 0, 0)
PAPER = (255, 255, 255)
INK = (0, 0, 0)

px = [[CLEAR] * W for _ in range(H)]
for image in range(2):
    x0 = image * 16
    for y in range(2, 14):
        for x in range(x0 + 2, x0 + 14):
            edge = y in (2, 13) or x in (x0 + 2, x0 + 13)
            px[y][x] = INK if edge else PAPER
    if image == 1:
        # The tick: down from the left, then up to the right.
        for i, (x, y) in enumerate([(4, 7), (5, 8), (6, 9), (7, 10), (8, 9), (9, 8), (10, 7), (11, 6), (12, 5)]):
            for dy in (0, 1):
                px[y + dy][x0 + x] = INK

row = (W * 3 + 3) & ~3
data = b""
for y in reversed(range(H)):
    line = b"".join(bytes((b, g, r)) for (r, g, b) in px[y])
    data += line + b"\0" * (row - len(line))
header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
with open("check_states.bmp", "wb") as f:
    f.write(header + info + data)
