#!/usr/bin/env python3
"""Draws the batch screen's method marks as one 24-bit bitmap of two 48 x 16 pictures, on red,
which the list treats as transparent: "全" highlighted and "半" grey (fully automatic), then "全"
grey and "半" highlighted (semi-automatic). A highlighted mark is black on a white box.
Run it in this folder to redraw them: python3 draw_states.py"""

import struct

RED, BLACK, WHITE, GREY = (255, 0, 0), (0, 0, 0), (255, 255, 255), (128, 128, 128)
W, H = 48, 16

ZEN = [
    ".....#.....",
    "....#.#....",
    "...#...#...",
    "..#.....#..",
    "##.#####.##",
    ".....#.....",
    ".....#.....",
    "..#######..",
    ".....#.....",
    ".....#.....",
    "###########",
]
HAN = [
    ".#...#...#.",
    "..#..#..#..",
    ".....#.....",
    ".#########.",
    ".....#.....",
    ".....#.....",
    "###########",
    ".....#.....",
    ".....#.....",
    ".....#.....",
    ".....#.....",
]


def picture(full):
    px = [[RED] * W for _ in range(H)]
    for half, glyph in enumerate((ZEN, HAN)):
        lit = (half == 0) == full
        x0 = half * 24
        if lit:
            for y in range(1, 15):
                for x in range(x0 + 3, x0 + 21):
                    edge = y in (1, 14) or x in (x0 + 3, x0 + 20)
                    px[y][x] = BLACK if edge else WHITE
        for gy, row in enumerate(glyph):
            for gx, c in enumerate(row):
                if c == "#":
                    px[2 + gy][x0 + 6 + gx] = BLACK if lit else GREY
    return px


def write_bmp(name, pictures):
    width = W * len(pictures)
    row_size = (width * 3 + 3) & ~3
    rows = b""
    for y in reversed(range(H)):
        row = b"".join(bytes((b, g, r)) for p in pictures for (r, g, b) in p[y])
        rows += row + b"\0" * (row_size - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, H, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(name, "wb") as f:
        f.write(header + info + rows)


write_bmp("auto_states.bmp", [picture(True), picture(False)])
