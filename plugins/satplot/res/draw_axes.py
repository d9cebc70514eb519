#!/usr/bin/env python3
"""Draws the local coordinate screen's figure (local_axes.bmp, 24-bit, 168 x 126): the plane
rectangular axes X (north) and Y (east) in black, the local axes X' and Y' turned by the angle
θ in blue, and the two reference points. Run it in this folder to redraw it:
python3 draw_axes.py"""

import math
import struct

W, H = 168, 126
PAPER = (230, 255, 230)
INK = (0, 0, 0)
BLUE = (0, 0, 200)
RED = (200, 0, 0)

px = [[PAPER] * W for _ in range(H)]


def dot(x, y, c):
    if 0 <= x < W and 0 <= y < H:
        px[y][x] = c


def line(x0, y0, x1, y1, c):
    n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
    for i in range(n + 1):
        t = i / n
        dot(round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t), c)


def arrow(x0, y0, x1, y1, c):
    line(x0, y0, x1, y1, c)
    a = math.atan2(y1 - y0, x1 - x0)
    for s in (-1, 1):
        line(x1, y1, x1 - 7 * math.cos(a + s * 0.4), y1 - 7 * math.sin(a + s * 0.4), c)


def disc(cx, cy, r, c):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                dot(x, y, c)


# Plane axes: X up, Y to the right, origin bottom left.
ox, oy = 14, 112
arrow(ox, oy, ox, 8, INK)
arrow(ox, oy, 160, oy, INK)
# Local axes turned by 25 degrees about the first reference point.
th = math.radians(25)
p1 = (54, 84)
ln = 64
arrow(p1[0], p1[1], p1[0] + ln * math.sin(th), p1[1] - ln * math.cos(th), BLUE)
arrow(p1[0], p1[1], p1[0] + ln * math.cos(th), p1[1] + ln * math.sin(th), BLUE)
# The arc of θ between X and X'.
for i in range(0, 26):
    a = math.radians(i)
    dot(round(p1[0] + 30 * math.sin(a)), round(p1[1] - 30 * math.cos(a)), RED)
line(p1[0], p1[1], p1[0], p1[1] - 40, (120, 120, 120))
disc(p1[0], p1[1], 3, RED)
disc(118, 40, 3, RED)
line(p1[0], p1[1], 118, 40, (120, 120, 120))

row = (W * 3 + 3) & ~3
data = b""
for y in reversed(range(H)):
    ln_ = b"".join(bytes((b, g, r)) for (r, g, b) in px[y])
    data += ln_ + b"\0" * (row - len(ln_))
header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
with open("local_axes.bmp", "wb") as f:
    f.write(header + info + data)
