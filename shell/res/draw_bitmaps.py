#!/usr/bin/env python3
"""Draws the main program's small pictures as 24-bit BMP files: the command bar's five buttons
(white is transparent) and the work-record list's two check-box states (red is transparent)."""
import struct


def write_bmp(path, width, height, pixel):
    row_bytes = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def toolbar(x, y):
    picture, px = divmod(x, 16)
    white = (255, 255, 255)
    if picture == 0:  # free space: a disk with a filled part
        if 2 <= px <= 13 and 3 <= y <= 12:
            return (0, 128, 0) if px <= 7 else (192, 192, 192)
    elif picture == 1:  # menu editor: a grid of buttons
        if 2 <= px <= 13 and 2 <= y <= 13 and px % 4 != 1 and y % 4 != 1:
            return (0, 0, 160)
    elif picture == 2:  # coordinate input: a cross
        if (px == 7 or y == 7) and 1 <= px <= 14 and 1 <= y <= 14:
            return (160, 0, 0)
    elif picture == 3:  # field book: a page with lines
        if 3 <= px <= 12 and 2 <= y <= 13:
            return (0, 0, 0) if y % 3 == 0 and 4 <= px <= 11 else (255, 255, 200)
    elif picture == 4:  # version: an "i" in a circle
        d = (px - 7.5) ** 2 + (y - 7.5) ** 2
        if d <= 49:
            return white if (px in (7, 8) and (y in (4,) or 6 <= y <= 11)) else (0, 96, 192)
    return white


def checks(x, y):
    picture, px = divmod(x, 16)
    if 2 <= px <= 13 and 2 <= y <= 13:
        if px in (2, 13) or y in (2, 13):
            return (0, 0, 0)
        if picture == 1 and abs((px - 4) - abs(y - 9)) <= 0 and 4 <= px <= 11:
            return (0, 0, 0)
        if picture == 1 and 4 <= px <= 11 and abs(y - (13 - px if px > 6 else px + 3)) <= 1:
            return (0, 0, 0)
        return (255, 255, 255)
    return (255, 0, 0)


write_bmp("toolbar.bmp", 80, 16, toolbar)
write_bmp("checks.bmp", 32, 16, checks)
