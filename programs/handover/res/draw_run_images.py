#!/usr/bin/env python3
"""Draws the run screen's pictures as 24-bit bitmaps of 48 x 14: the two running frames (data
going out to the right as three blue chevrons, shifted by half a step between the frames) and the
stopped picture (two grey bars). Run it in this folder to redraw them: python3 draw_run_images.py"""

import struct

W, H = 48, 14
WHITE, BLUE, GREY, BLACK = (255, 255, 255), (0, 0, 255), (128, 128, 128), (0, 0, 0)


class Picture:
    def __init__(self):
        self.px = [[WHITE] * W for _ in range(H)]

    def dot(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def chevron(self, x, c=BLUE):
        # ">" five pixels wide and ten high, two pixels thick
        for i in range(5):
            for t in range(2):
                self.dot(x + i + t, 2 + i, c)
                self.dot(x + i + t, 11 - i, c)

    def bar(self, x0, x1, c):
        for y in range(2, 12):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def frame(self):
        for x in range(W):
            self.dot(x, 0, BLACK)
            self.dot(x, H - 1, BLACK)
        for y in range(H):
            self.dot(0, y, BLACK)
            self.dot(W - 1, y, BLACK)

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


def running(offset):  # 133 and 134
    p = Picture()
    p.frame()
    for x in range(4 + offset, W - 6, 14):
        p.chevron(x)
    return p


def stopped():  # 138
    p = Picture()
    p.frame()
    p.bar(18, 21, GREY)
    p.bar(26, 29, GREY)
    return p


if __name__ == "__main__":
    running(0).save("running_1.bmp")
    running(7).save("running_2.bmp")
    stopped().save("stopped.bmp")
