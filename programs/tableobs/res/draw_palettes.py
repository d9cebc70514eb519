#!/usr/bin/env python3
"""Draws the pictures of the command and check tool windows: one 8-bit bitmap strip per window,
each picture 58 x 38 pixels, in button order, on RGB(216,243,250), the transparent colour.
Run it in this folder to redraw them: python3 draw_palettes.py"""

import math
import struct

W, H = 58, 38
CLEAR, INK, RED, BLUE = 0, 1, 2, 3
PALETTE = [(216, 243, 250), (0, 0, 0), (200, 0, 0), (0, 0, 160)]


def blank():
    return [[CLEAR] * W for _ in range(H)]


def dot(img, x, y, c=INK):
    if 0 <= x < W and 0 <= y < H:
        img[y][x] = c


def line(img, x1, y1, x2, y2, c=INK):
    n = max(abs(x2 - x1), abs(y2 - y1), 1)
    for i in range(n + 1):
        dot(img, round(x1 + (x2 - x1) * i / n), round(y1 + (y2 - y1) * i / n), c)


def cross(img, x, y, c=RED):
    line(img, x - 3, y - 3, x + 3, y + 3, c)
    line(img, x - 3, y + 3, x + 3, y - 3, c)


def circle(img, x, y, r, c=INK):
    for a in range(0, 360, 3):
        dot(img, round(x + r * math.cos(math.radians(a))), round(y + r * math.sin(math.radians(a))), c)


def box(img, x1, y1, x2, y2, c=INK):
    for x, y, u, v in ((x1, y1, x2, y1), (x2, y1, x2, y2), (x2, y2, x1, y2), (x1, y2, x1, y1)):
        line(img, x, y, u, v, c)


def letter_a(img, x, y, c=BLUE):
    line(img, x, y + 12, x + 5, y, c)
    line(img, x + 5, y, x + 10, y + 12, c)
    line(img, x + 2, y + 7, x + 8, y + 7, c)


def command_pictures():
    out = []
    p = blank(); cross(p, 20, 14); line(p, 30, 8, 42, 8, BLUE); line(p, 30, 14, 42, 14, BLUE); out.append(p)  # input plot
    p = blank(); cross(p, 36, 12); line(p, 14, 22, 36, 12, BLUE); circle(p, 14, 22, 3); out.append(p)  # survey plot
    out.append(blank()); out.append(blank())
    p = blank(); line(p, 12, 6, 46, 26); line(p, 12, 26, 46, 6); cross(p, 29, 16); out.append(p)  # 4-point intersection
    p = blank(); circle(p, 22, 16, 10); circle(p, 36, 16, 10); cross(p, 29, 9); out.append(p)  # 2-circle intersection
    p = blank(); line(p, 10, 24, 46, 24); cross(p, 34, 10); line(p, 34, 24, 34, 12, BLUE); out.append(p)  # moved point
    p = blank(); cross(p, 29, 16, INK); circle(p, 29, 16, 6, RED); out.append(p)  # mark
    p = blank(); line(p, 12, 26, 46, 6); circle(p, 12, 26, 2); circle(p, 46, 6, 2); out.append(p)  # segment
    p = blank(); line(p, 8, 26, 20, 8); line(p, 20, 8, 34, 24); line(p, 34, 24, 50, 8); out.append(p)  # polyline
    p = blank(); line(p, 10, 12, 48, 12); line(p, 10, 22, 48, 22, BLUE); out.append(p)  # parallel line
    p = blank(); box(p, 14, 6, 44, 24); line(p, 18, 12, 40, 12, BLUE); line(p, 18, 18, 34, 18, BLUE); out.append(p)  # memo
    p = blank(); letter_a(p, 16, 8); letter_a(p, 30, 8); out.append(p)  # text
    p = blank(); box(p, 12, 6, 46, 26); line(p, 12, 26, 46, 6, RED); out.append(p)  # attribute drawing
    p = blank(); letter_a(p, 12, 8); line(p, 26, 14, 34, 14, RED); letter_a(p, 36, 8, RED); out.append(p)  # change text
    p = blank(); line(p, 16, 6, 42, 26, RED); line(p, 16, 26, 42, 6, RED); out.append(p)  # delete
    return out


def check_pictures():
    out = []
    p = blank(); circle(p, 12, 16, 2); circle(p, 46, 16, 2); line(p, 14, 16, 44, 16, RED); out.append(p)  # 2 points
    p = blank(); line(p, 10, 26, 29, 6); line(p, 29, 6, 48, 26); line(p, 14, 22, 44, 22, RED); out.append(p)  # 3 points
    p = blank(); line(p, 8, 26, 50, 26); line(p, 29, 6, 29, 26, RED); out.append(p)  # perpendicular
    p = blank(); line(p, 10, 26, 20, 6); line(p, 20, 6, 48, 12); line(p, 48, 12, 40, 26); line(p, 40, 26, 10, 26)
    for y in range(10, 25, 4):
        line(p, 20, y, 40, y, BLUE)
    out.append(p)  # area
    p = blank(); box(p, 14, 6, 44, 26); letter_a(p, 24, 10, RED); out.append(p)  # figure information
    p = blank(); cross(p, 20, 16); line(p, 28, 10, 46, 10, BLUE); line(p, 28, 20, 46, 20, BLUE); out.append(p)  # point information
    out.append(blank())
    p = blank(); box(p, 8, 12, 50, 20); [line(p, x, 12, x, 15) for x in range(10, 50, 4)]; out.append(p)  # tape
    return out


def write(name, pictures):
    width = W * len(pictures)
    row = (width + 3) & ~3
    data = b""
    for y in reversed(range(H)):
        line_bytes = bytes(pictures[x // W][y][x % W] for x in range(width))
        data += line_bytes + b"\0" * (row - width)
    colours = b"".join(bytes((b, g, r, 0)) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, H, 1, 8, 0, len(data), 2835, 2835, len(PALETTE), 0)
    with open(name, "wb") as f:
        f.write(header + info + colours + data)


write("command_palette.bmp", command_pictures())
write("check_palette.bmp", check_pictures())
