#!/usr/bin/env python3
"""Draws the automatic set's illustrations as 24-bit bitmaps (56 x 44): a motorised instrument
turning towards a prism by itself (auto_robotic.bmp), the prism alone (auto_prism.bmp) and an
instrument the surveyor sights by hand (auto_manual.bmp). Run it in this folder to redraw them:
python3 draw_bitmaps.py"""

import struct

W, H = 56, 44
PAPER = (255, 255, 255)
INK = (0, 0, 0)
BODY = (255, 200, 0)
GLASS = (0, 96, 192)
ARC = (0, 160, 0)
PRISM = (200, 0, 0)
SKIN = (240, 190, 150)


class Picture:
    def __init__(self):
        self.px = [[PAPER] * W for _ in range(H)]

    def dot(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def box(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def seg(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.dot(x0 + (x1 - x0) * i // n, y0 + (y1 - y0) * i // n, c)

    def save(self, name):
        row = (W * 3 + 3) & ~3
        data = b""
        for y in reversed(range(H)):
            line = b"".join(bytes((b, g, r)) for (r, g, b) in self.px[y])
            data += line + b"\0" * (row - len(line))
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(name, "wb") as f:
            f.write(header + info + data)


def instrument(p, x):
    """A total station on a tripod, its telescope pointing right."""
    p.seg(x + 6, 30, x, 43, INK)
    p.seg(x + 6, 30, x + 6, 43, INK)
    p.seg(x + 6, 30, x + 12, 43, INK)
    p.box(x, 14, x + 12, 29, BODY)
    p.box(x + 3, 18, x + 16, 22, GLASS)
    p.seg(x, 29, x + 12, 29, INK)


def prism(p, x, y):
    """A round prism on a pole."""
    for dy in range(-4, 5):
        for dx in range(-4, 5):
            if dx * dx + dy * dy <= 16:
                p.dot(x + dx, y + dy, PRISM)
    p.seg(x, y + 5, x, 43, INK)


robotic = Picture()
instrument(robotic, 2)
prism(robotic, 48, 18)
for i in range(3):  # the search reaching out to the prism
    r = 8 + 6 * i
    for a in range(-r // 2, r // 2 + 1):
        robotic.dot(20 + r - abs(a) // 2, 20 + a, ARC)
robotic.save("auto_robotic.bmp")

alone = Picture()
prism(alone, 28, 16)
alone.save("auto_prism.bmp")

manual = Picture()
instrument(manual, 20)
manual.box(8, 10, 13, 15, SKIN)  # the surveyor at the eyepiece
manual.box(7, 16, 14, 32, GLASS)
manual.seg(9, 33, 7, 43, INK)
manual.seg(12, 33, 14, 43, INK)
manual.seg(14, 20, 20, 20, INK)
prism(manual, 50, 18)
manual.save("auto_manual.bmp")
