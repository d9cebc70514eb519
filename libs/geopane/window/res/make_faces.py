#!/usr/bin/env python3
"""Draws the map window's button faces as BMP files: the seven column buttons (33 x 26, 256
colours) in their up, down, focus and disabled faces, the active faces of the pan and zoom-window
buttons, and the chooser's OK and cancel buttons (20 x 20, 16 colours). Run it here to remake
them; the files are kept in the repository."""

import struct

# The 16 colours the faces use; the 256-colour files carry them first.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK, FACE, WHITE, BLUE, RED, GREEN, NAVY = 0, 8, 7, 15, 12, 9, 2, 4


class Face:
    def __init__(self, w, h, fill=FACE):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def rect(self, l, t, r, b, c):
        self.line(l, t, r, t, c)
        self.line(r, t, r, b, c)
        self.line(r, b, l, b, c)
        self.line(l, b, l, t, c)

    def fill(self, l, t, r, b, c):
        for y in range(t, b + 1):
            for x in range(l, r + 1):
                self.set(x, y, c)

    def circle(self, cx, cy, r, c):
        for i in range(0, 360, 4):
            import math
            a = math.radians(i)
            self.set(round(cx + r * math.cos(a)), round(cy + r * math.sin(a)), c)

    def bevel(self, pressed):
        hi, lo = (DARK, WHITE) if pressed else (WHITE, DARK)
        self.line(0, 0, self.w - 1, 0, hi)
        self.line(0, 0, 0, self.h - 1, hi)
        self.line(self.w - 1, 0, self.w - 1, self.h - 1, lo)
        self.line(0, self.h - 1, self.w - 1, self.h - 1, lo)

    def grey(self):
        for row in self.px:
            for x, c in enumerate(row):
                if c not in (FACE, WHITE, DARK):
                    row[x] = DARK

    def save(self, name, bits):
        colours = 256 if bits == 8 else 16
        pal = PALETTE + [(0, 0, 0)] * (colours - len(PALETTE))
        stride = ((self.w * bits + 31) // 32) * 4
        rows = b""
        for y in range(self.h - 1, -1, -1):
            if bits == 8:
                row = bytes(self.px[y])
            else:
                row = bytes((self.px[y][x] << 4) | (self.px[y][x + 1] if x + 1 < self.w else 0)
                            for x in range(0, self.w, 2))
            rows += row + b"\0" * (stride - len(row))
        palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in pal)
        offset = 14 + 40 + len(palette)
        header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, bits, 0, len(rows), 2835, 2835, colours, 0)
        with open(name, "wb") as f:
            f.write(header + info + palette + rows)


def gear(f, c):
    f.circle(16, 13, 6, c)
    f.circle(16, 13, 2, c)
    for (a, b, x, y) in ((16, 4, 16, 6), (16, 20, 16, 22), (7, 13, 9, 13), (23, 13, 25, 13),
                         (10, 7, 11, 8), (21, 18, 22, 19), (10, 19, 11, 18), (21, 8, 22, 7)):
        f.line(a, b, x, y, c)


def redraw(f, c):
    f.circle(16, 13, 7, c)
    f.line(21, 6, 24, 6, c)
    f.line(24, 6, 24, 9, c)


def whole(f, c):
    f.rect(8, 5, 24, 20, c)
    f.line(8, 5, 12, 9, c)
    f.line(24, 5, 20, 9, c)
    f.line(8, 20, 12, 16, c)
    f.line(24, 20, 20, 16, c)


def pan(f, c):
    f.line(16, 4, 16, 22, c)
    f.line(7, 13, 25, 13, c)
    for (x, y, dx, dy) in ((16, 4, 1, 1), (16, 22, 1, -1), (7, 13, 1, 1), (25, 13, -1, 1)):
        f.line(x, y, x + 2 * dx if dy else x, y + 2 * dy, c)
        f.line(x, y, x - 2 * dx if dy else x, y + 2 * dy, c)
    f.line(7, 13, 9, 11, c)
    f.line(7, 13, 9, 15, c)
    f.line(25, 13, 23, 11, c)
    f.line(25, 13, 23, 15, c)


def magnifier(f, c):
    f.circle(14, 11, 5, c)
    f.line(18, 15, 23, 20, c)
    f.line(19, 15, 24, 20, c)


def zoom_window(f, c):
    for x in range(5, 28, 2):
        f.set(x, 3, c)
        f.set(x, 22, c)
    for y in range(3, 23, 2):
        f.set(5, y, c)
        f.set(27, y, c)
    magnifier(f, c)


def zoom_in(f, c):
    magnifier(f, c)
    f.line(12, 11, 16, 11, c)
    f.line(14, 9, 14, 13, c)


def zoom_out(f, c):
    magnifier(f, c)
    f.line(12, 11, 16, 11, c)


COLUMN = [(401, gear, NAVY), (405, redraw, GREEN), (409, whole, NAVY), (413, pan, NAVY),
          (417, zoom_window, NAVY), (421, zoom_in, NAVY), (425, zoom_out, NAVY)]


def column_face(draw, colour, pressed=False, focus=False, disabled=False, active=False):
    f = Face(33, 26, WHITE if active else FACE)
    f.bevel(pressed or active)
    draw(f, colour)
    if focus:
        f.rect(2, 2, 30, 23, RED)
    if disabled:
        f.grey()
    return f


for base, draw, colour in COLUMN:
    column_face(draw, colour).save(f"b{base}.bmp", 8)
    column_face(draw, colour, pressed=True).save(f"b{base + 1}.bmp", 8)
    column_face(draw, colour, focus=True).save(f"b{base + 2}.bmp", 8)
    column_face(draw, colour, disabled=True).save(f"b{base + 3}.bmp", 8)

# Active zoom-window (433 focus, 434 disabled) and pan (435, 436) faces.
column_face(zoom_window, NAVY, focus=True, active=True).save("b433.bmp", 8)
column_face(zoom_window, NAVY, disabled=True, active=True).save("b434.bmp", 8)
column_face(pan, NAVY, focus=True, active=True).save("b435.bmp", 8)
column_face(pan, NAVY, disabled=True, active=True).save("b436.bmp", 8)


def small(draw, pressed=False, disabled=False):
    f = Face(20, 20)
    f.bevel(pressed)
    draw(f)
    if disabled:
        f.grey()
    return f


def ok(f):
    # "OK" in 5 x 7 letters.
    f.rect(3, 6, 7, 12, BLACK)
    f.line(10, 6, 10, 12, BLACK)
    f.line(11, 9, 14, 6, BLACK)
    f.line(11, 9, 14, 12, BLACK)


def cross(f):
    f.line(5, 5, 14, 14, RED)
    f.line(6, 5, 15, 14, RED)
    f.line(14, 5, 5, 14, RED)
    f.line(15, 5, 6, 14, RED)


small(ok).save("b437.bmp", 4)
small(ok, pressed=True).save("b438.bmp", 4)
small(ok, disabled=True).save("b439.bmp", 4)
small(cross).save("b440.bmp", 4)
small(cross, pressed=True).save("b441.bmp", 4)
small(cross, disabled=True).save("b442.bmp", 4)
