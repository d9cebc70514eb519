#!/usr/bin/env python3
"""Draws the current-condition pictures of the memo screen as 24-bit bitmaps of 64 x 48: the
shape in black on white with the measured dimension in blue (H height, W width). Run it in this
folder to redraw them: python3 draw_conditions.py"""

import struct

W, H = 64, 48
WHITE, BLACK, BLUE, GREY = (255, 255, 255), (0, 0, 0), (0, 0, 255), (160, 160, 160)


class Picture:
    def __init__(self):
        self.px = [[WHITE] * W for _ in range(H)]

    def dot(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c=BLACK):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def box(self, x0, y0, x1, y1, c=BLACK, fill=None):
        if fill:
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    self.dot(x, y, fill)
        self.line(x0, y0, x1, y0, c)
        self.line(x1, y0, x1, y1, c)
        self.line(x1, y1, x0, y1, c)
        self.line(x0, y1, x0, y0, c)

    def ground(self):
        self.line(2, 40, 61, 40, BLACK)
        for x in range(4, 62, 6):
            self.line(x, 41, x - 3, 44, GREY)

    def height(self, x, top, bottom=40):
        self.line(x, top, x, bottom, BLUE)
        self.line(x - 2, top, x + 2, top, BLUE)
        self.line(x - 2, bottom, x + 2, bottom, BLUE)

    def width(self, x0, x1, y):
        self.line(x0, y, x1, y, BLUE)
        self.line(x0, y - 2, x0, y + 2, BLUE)
        self.line(x1, y - 2, x1, y + 2, BLUE)

    def save(self, name):
        row = (W * 3 + 3) & ~3
        data = b""
        for y in range(H - 1, -1, -1):
            line = b"".join(bytes((b, g, r)) for (r, g, b) in self.px[y])
            data += line + b"\0" * (row - len(line))
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(name, "wb") as f:
            f.write(header + info + data)


def wall():  # 151: a rectangular wall or fence of height H and thickness W
    p = Picture(); p.ground(); p.box(26, 10, 36, 40, fill=GREY); p.height(20, 10); p.width(26, 36, 6); return p


def u_ditch():  # 152: a U-shaped ditch, depth H, width W
    p = Picture(); p.ground()
    p.line(20, 24, 20, 44); p.line(44, 24, 44, 44); p.line(20, 44, 44, 44)
    p.line(24, 24, 24, 40); p.line(40, 24, 40, 40); p.line(24, 40, 40, 40)
    p.height(48, 24, 40); p.width(20, 44, 20); return p


def l_ditch():  # 154: an L-shaped ditch, its wall on the chosen side
    p = Picture(); p.ground(); p.box(20, 16, 26, 40, fill=GREY); p.box(26, 34, 46, 40, fill=GREY)
    p.height(14, 16); p.width(20, 46, 10); return p


def guardrail():  # 156: a post with a rail on one side
    p = Picture(); p.ground(); p.box(30, 14, 33, 40, fill=GREY); p.box(34, 14, 44, 20, fill=GREY)
    p.height(24, 14); return p


def guard_pipe():  # 157: a post with two pipes on one side
    p = Picture(); p.ground(); p.box(30, 12, 33, 40, fill=GREY)
    for y in (14, 24):
        p.box(34, y, 46, y + 3, fill=GREY)
    p.height(24, 12); return p


def post():  # 158: a single post, fence or stake of height H
    p = Picture(); p.ground(); p.box(30, 12, 34, 40, fill=GREY); p.height(24, 12); return p


def wooden_house():  # 159: a building with a pitched roof
    p = Picture(); p.ground(); p.box(20, 22, 44, 40, fill=WHITE)
    p.line(16, 22, 32, 8); p.line(32, 8, 48, 22); p.line(16, 22, 48, 22)
    p.height(12, 8); p.width(20, 44, 4); return p


def concrete_house():  # 160: a flat-roofed building
    p = Picture(); p.ground(); p.box(20, 10, 44, 40, fill=GREY)
    for y in (16, 26):
        p.box(24, y, 29, y + 5); p.box(35, y, 40, y + 5)
    p.height(12, 10); p.width(20, 44, 5); return p


def hut():  # 161: a small shed
    p = Picture(); p.ground(); p.box(24, 24, 40, 40, fill=WHITE); p.line(22, 24, 42, 18); p.line(42, 18, 42, 24)
    p.height(16, 18); p.width(24, 40, 12); return p


for number, draw in ((151, wall), (152, u_ditch), (154, l_ditch), (156, guardrail), (157, guard_pipe),
                     (158, post), (159, wooden_house), (160, concrete_house), (161, hut)):
    draw().save(f"condition_{number}.bmp")
