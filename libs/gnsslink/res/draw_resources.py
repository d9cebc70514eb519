#!/usr/bin/env python3
"""Draws the GNSS window's bitmaps and tones (the .bmp and .wav files beside this script).

Each strip has the fixed picture count, size and transparent colour the window's code expects;
run it again after changing a drawing and commit what it writes."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
GREEN, RED, WHITE = (0, 255, 0), (255, 0, 0), (255, 255, 255)
BLACK, GREY, DARK = (0, 0, 0), (160, 160, 160), (64, 64, 64)
NAVY, PURPLE, YELLOW = (0, 0, 128), (128, 0, 128), (240, 200, 0)


class Strip:
    def __init__(self, count, w, h, key):
        self.w, self.h = w, h
        self.px = [[key] * (count * w) for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= y < self.h and 0 <= x < len(self.px[0]):
            self.px[y][x] = c

    def box(self, x0, y0, x1, y1, c, fill=False):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if fill or y in (y0, y1) or x in (x0, x1):
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.put(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def disc(self, cx, cy, r, c, fill=True):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                d = math.hypot(x - cx, y - cy)
                if d <= r + 0.3 and (fill or d >= r - 0.8):
                    self.put(x, y, c)

    def save(self, name):
        width = len(self.px[0])
        row = (width * 3 + 3) & ~3
        data = bytearray()
        for y in reversed(range(self.h)):
            line = bytearray()
            for r, g, b in self.px[y]:
                line += bytes((b, g, r))
            data += line + bytes(row - len(line))
        head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, width, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(head + info + data)


def batteries():  # 470: 13 × 31 × 15, levels 0..10, 11 external power, 12 no information
    s = Strip(13, 31, 15, GREEN)
    for i in range(13):
        x = i * 31
        s.box(x + 1, 2, x + 27, 12, BLACK)
        s.box(x + 28, 5, x + 29, 9, BLACK, True)
        if i <= 10:
            colour = RED if i <= 2 else NAVY
            if i:
                s.box(x + 3, 4, x + 2 + round(23 * i / 10), 10, colour, True)
        elif i == 11:  # a plug
            s.box(x + 8, 6, x + 16, 8, DARK, True)
            s.line(x + 17, 5, x + 21, 5, DARK)
            s.line(x + 17, 9, x + 21, 9, DARK)
        else:  # a question mark
            s.line(x + 12, 4, x + 16, 4, DARK)
            s.line(x + 16, 4, x + 16, 7, DARK)
            s.line(x + 16, 7, x + 14, 8, DARK)
            s.put(x + 14, 10, DARK)
    s.save("battery.bmp")


def receivers():  # 471: 12 × 28 × 36: 0 none, 1 unknown model, 2..11 model families
    s = Strip(12, 28, 36, GREEN)
    for i in range(12):
        x = i * 28
        if i == 0:
            s.box(x + 6, 6, x + 21, 25, GREY)
            s.line(x + 6, 6, x + 21, 25, GREY)
            continue
        top = 4 + (i % 3)
        s.disc(x + 14, top + 8, 9 - (i % 2), DARK if i > 1 else GREY)
        s.box(x + 9, top + 15, x + 18, top + 22, BLACK, True)
        for k in range(i - 1):  # a row of dots tells the families apart
            s.put(x + 4 + 2 * k, 33, PURPLE)
    s.save("receiver.bmp")


def sat_count():  # 472: 1 × 24 × 21, red transparent
    s = Strip(1, 24, 21, RED)
    s.box(8, 3, 15, 10, NAVY, True)
    s.box(1, 5, 6, 8, GREY, True)
    s.box(17, 5, 22, 8, GREY, True)
    s.line(11, 11, 11, 13, BLACK)
    s.save("satellite.bmp")


def compass():  # 473: 2 × 15 × 15, white transparent: the north arrow
    s = Strip(2, 15, 15, WHITE)
    for i in range(2):
        x = i * 15
        s.line(x + 7, 1, x + 3, 13, BLACK)
        s.line(x + 7, 1, x + 11, 13, BLACK)
        s.line(x + 3, 13, x + 11, 13, BLACK)
        if i:
            s.box(x + 6, 5, x + 8, 11, RED, True)
    s.save("north.bmp")


def antennas():  # 474: 9 × 28 × 36: 0 unknown type, 1..8 antenna families
    s = Strip(9, 28, 36, GREEN)
    for i in range(9):
        x = i * 28
        w = 6 + i
        s.box(x + 14 - w, 8, x + 13 + w, 13, DARK if i else GREY, True)
        s.line(x + 14 - w + 2, 7, x + 13 + w - 2, 7, BLACK)
        s.box(x + 13, 14, x + 14, 33, BLACK, True)
    s.save("antenna.bmp")


def antenna_drawing():  # 475: 318 × 210: the antenna with its two heights
    s = Strip(1, 318, 210, GREEN)
    s.box(110, 40, 208, 64, DARK, True)
    s.box(150, 65, 168, 200, GREY, True)
    s.line(20, 205, 300, 205, BLACK)
    s.line(240, 52, 240, 205, NAVY)  # to the phase centre
    s.line(270, 64, 270, 205, RED)  # to the bottom
    for y in (52, 205):
        s.line(234, y, 246, y, NAVY)
    for y in (64, 205):
        s.line(264, y, 276, y, RED)
    s.disc(159, 52, 3, YELLOW)
    s.save("antenna_heights.bmp")


def signal_states():  # 476: 2 × 10 × 10, white transparent: dual and single frequency
    s = Strip(2, 10, 10, WHITE)
    s.disc(4, 4, 4, (0, 160, 0))
    s.disc(14, 4, 4, (230, 150, 0))
    s.save("signal.bmp")


def recording():  # 477: 2 × 28 × 36, white transparent: 0 not recording, 1 recording
    s = Strip(2, 28, 36, WHITE)
    s.disc(14, 18, 10, GREY, fill=False)
    s.disc(42, 18, 10, RED)
    s.save("record.bmp")


def tones():  # 480..488: short tones, 8 kHz 8-bit mono
    for n, (freq, ms) in enumerate([(880, 120), (1320, 80), (440, 300), (660, 150), (990, 150),
                                    (1100, 200), (520, 200), (740, 120), (1480, 100)]):
        rate = 8000
        frames = bytes(int(128 + 80 * math.sin(2 * math.pi * freq * i / rate)) for i in range(rate * ms // 1000))
        fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
        body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(frames)) + frames
        with open(os.path.join(HERE, "sound%d.wav" % (480 + n)), "wb") as f:
            f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


if __name__ == "__main__":
    batteries()
    receivers()
    sat_count()
    compass()
    antennas()
    antenna_drawing()
    signal_states()
    recording()
    tones()
