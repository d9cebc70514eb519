#!/usr/bin/env python3
"""Draws the phone book list's state images as one 24-bit bitmap of two 16 x 16 pictures:
an empty check box and a ticked one, on red, which the list treats as transparent.
Run it in this folder to redraw them: python3 draw_states.py"""

import struct

RED, BLACK, WHITE, GREY = (255, 0, 0), (0, 0, 0), (255, 255, 255), (128, 128, 128)
# The tick, as (x, y) pixels inside the box, drawn two pixels thick.
TICK = [(4, 7), (5, 8), (6, 9), (7, 8), (8, 7), (9, 6), (10, 5), (11, 4)]


def picture(ticked):
    px = [[RED] * 16 for _ in range(16)]
    for y in range(2, 15):
        for x in range(2, 15):
            edge = x in (2, 14) or y in (2, 14)
            px[y][x] = (GREY if x == 2 or y == 2 else BLACK) if edge else WHITE
    if ticked:
        for x, y in TICK:
            px[y][x] = BLACK
            px[y + 1][x] = BLACK
    return px


def write_bmp(name, pictures):
    width, height = 16 * len(pictures), 16
    row_size = (width * 3 + 3) & ~3
    rows = b""
    for y in reversed(range(height)):
        row = b"".join(bytes((b, g, r)) for p in pictures for (r, g, b) in p[y])
        rows += row + b"\0" * (row_size - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(name, "wb") as f:
        f.write(header + info + rows)


write_bmp("phone_states.bmp", [picture(False), picture(True)])
