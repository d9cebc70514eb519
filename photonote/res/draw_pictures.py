#!/usr/bin/env python3
"""Draws the tool box pictures (toolbox.bmp, toolbox_high.bmp: 48 x 96, 2 columns of 4 cells)
and the program icon (photonote.ico, 32 x 32, 16 colours). Run it here to make them again."""
import math
import struct

FACE = (236, 233, 216)
INK = (0, 0, 0)
GREEN = (64, 160, 72)
GREEN_EDGE = (24, 96, 32)
WHITE = (255, 255, 255)


def canvas(w, h, colour):
    return [[colour] * w for _ in range(h)]


def dot(img, x, y, c, r=0.9):
    for yy in range(int(y - r), int(y + r) + 1):
        for xx in range(int(x - r), int(x + r) + 1):
            if 0 <= yy < len(img) and 0 <= xx < len(img[0]) and (xx - x) ** 2 + (yy - y) ** 2 <= r * r + 0.3:
                img[yy][xx] = c


def line(img, x0, y0, x1, y1, c, r=0.9):
    n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
    for i in range(n + 1):
        t = i / n
        dot(img, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c, r)


def poly(img, pts, c, r=0.9):
    for a, b in zip(pts, pts[1:]):
        line(img, a[0], a[1], b[0], b[1], c, r)


def arrow(img, ox, oy, c, flip):
    s = -1 if flip else 1
    cx = ox + 12
    pts = [(cx + s * 6 * math.cos(a), oy + 13 - 6 * math.sin(a)) for a in [i * math.pi / 12 for i in range(0, 13)]]
    poly(img, pts, c)
    tip = pts[-1]
    line(img, tip[0], tip[1], tip[0] - s * 3, tip[1] - 3, c)
    line(img, tip[0], tip[1], tip[0] + s * 3, tip[1] - 3, c)


def icon(img, cell, c):
    col, row = divmod(cell, 4)
    ox, oy = col * 24, row * 24
    if cell == 0:
        arrow(img, ox, oy, c, True)
    elif cell == 4:
        arrow(img, ox, oy, c, False)
    elif cell == 1:  # pencil
        line(img, ox + 6, oy + 18, ox + 17, oy + 7, c, 1.6)
        line(img, ox + 4, oy + 20, ox + 6, oy + 18, c)
    elif cell == 2:  # eraser
        for i in range(6):
            line(img, ox + 5 + i, oy + 15 - i, ox + 13 + i, oy + 15 - i, c, 0.6)
        poly(img, [(ox + 5, oy + 15), (ox + 13, oy + 15), (ox + 19, oy + 9), (ox + 11, oy + 9), (ox + 5, oy + 15)], c)
        line(img, ox + 5, oy + 19, ox + 19, oy + 19, c, 0.5)
    elif cell == 3:  # stamp
        poly(img, [(ox + 9, oy + 5), (ox + 15, oy + 5), (ox + 14, oy + 12), (ox + 10, oy + 12), (ox + 9, oy + 5)], c)
        poly(img, [(ox + 5, oy + 13), (ox + 19, oy + 13), (ox + 19, oy + 17), (ox + 5, oy + 17), (ox + 5, oy + 13)], c)
        line(img, ox + 5, oy + 20, ox + 19, oy + 20, c, 0.5)
    elif cell == 5:  # straight line
        line(img, ox + 5, oy + 19, ox + 19, oy + 5, c)
    elif cell == 6:  # curve
        poly(img, [(ox + 4 + t, oy + 12 - 6 * math.sin(t / 16 * 2 * math.pi)) for t in range(0, 17)], c)
    elif cell == 7:  # second curve: closed
        poly(img, [(ox + 12 + 7 * math.cos(a / 10) * (1 + 0.2 * math.sin(3 * a / 10)), oy + 12 + 6 * math.sin(a / 10))
                   for a in range(0, 64)], c)


def button(img, cell):
    col, row = divmod(cell, 4)
    ox, oy = col * 24, row * 24
    for y in range(24):
        for x in range(24):
            # A rounded square, corner radius 5, one pixel in from the cell.
            dx = max(0, max(6 - x, x - 17))
            dy = max(0, max(6 - y, y - 17))
            d = dx * dx + dy * dy
            if 1 <= x <= 22 and 1 <= y <= 22 and d <= 25:
                img[oy + y][ox + x] = GREEN_EDGE if d > 12 or x in (1, 22) or y in (1, 22) else GREEN


def write_bmp(name, img):
    h, w = len(img), len(img[0])
    stride = (w * 3 + 3) & ~3
    rows = b''
    for y in range(h - 1, -1, -1):
        row = b''.join(bytes((b, g, r)) for (r, g, b) in img[y])
        rows += row + b'\0' * (stride - len(row))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(rows), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(name, 'wb') as f:
        f.write(header + info + rows)


def write_ico(name):
    palette = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
               (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
               (255, 0, 255), (0, 255, 255), (255, 255, 255)]
    img = canvas(32, 32, 15)
    for y in range(5, 27):
        for x in range(3, 29):
            img[y][x] = 0 if x in (3, 28) or y in (5, 26) else (12 if y < 16 else 2)
    line(img, 9, 22, 24, 9, 9, 1.5)
    pixels = b''
    for y in range(31, -1, -1):
        for x in range(0, 32, 2):
            pixels += bytes(((img[y][x] << 4) | img[y][x + 1],))
    mask = b'\0' * (4 * 32)
    pal = b''.join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    info = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 4, 0, len(pixels) + len(mask), 0, 0, 16, 0)
    body = info + pal + pixels + mask
    head = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 32, 32, 16, 0, 1, 4, len(body), 22)
    with open(name, 'wb') as f:
        f.write(head + body)


normal = canvas(48, 96, FACE)
high = canvas(48, 96, FACE)
for cell in range(8):
    icon(normal, cell, INK)
    button(high, cell)
    icon(high, cell, WHITE)
write_bmp('toolbox.bmp', normal)
write_bmp('toolbox_high.bmp', high)
write_ico('photonote.ico')
