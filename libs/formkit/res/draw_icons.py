#!/usr/bin/env python3
"""Draws the message box's icons as 16-colour .ico files (32 x 32; the default icon also
16 x 16). Run it in this folder to redraw them: python3 draw_icons.py"""

import math
import struct

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREY, SILVER, RED, YELLOW, BLUE, NAVY, WHITE, TEAL = 0, 1, 8, 7, 9, 11, 12, 4, 15, 6
CLEAR = None


def octagon(cx, cy, r):
    """Inside a regular octagon with flat sides, r from the centre to a side."""
    def inside(x, y):
        dx, dy = abs(x - cx), abs(y - cy)
        return dx <= r and dy <= r and dx + dy <= r * 1.4142
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def triangle(top, left, right):
    (ax, ay), (bx, by), (cx, cy) = top, left, right

    def side(px, py, qx, qy, x, y):
        return (qx - px) * (y - py) - (qy - py) * (x - px)

    def inside(x, y):
        d1 = side(ax, ay, bx, by, x, y)
        d2 = side(bx, by, cx, cy, x, y)
        d3 = side(cx, cy, ax, ay, x, y)
        return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)
    return inside


def ring_arc(cx, cy, r_in, r_out, start, end):
    """A ring between two radii, between two angles in degrees (0 = east, counter-clockwise with y up)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not r_in <= d <= r_out:
            return False
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return start <= a <= end if start <= end else (a >= start or a <= end)
    return inside


def draw(size, layers):
    """layers: (test, colour) from the back to the front; a pixel takes the last that covers its centre."""
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            x, y = px + 0.5, py + 0.5
            colour = CLEAR
            for test, c in layers:
                if test(x, y):
                    colour = c
            row.append(colour)
        pixels.append(row)
    return pixels


def stop_sign():
    return draw(32, [
        (octagon(16, 16, 15.5), BLACK),
        (octagon(16, 16, 14.5), WHITE),
        (octagon(16, 16, 13), RED),
        (box(7, 13.5, 25, 18.5), WHITE),
    ])


def question():
    return draw(32, [
        (circle(16, 16, 15.5), NAVY),
        (circle(16, 16, 14.5), BLUE),
        (ring_arc(16, 11, 3.2, 6.8, 270, 195), WHITE),
        (box(14, 15, 18, 21), WHITE),
        (circle(16, 25.5, 2.3), WHITE),
    ])


def exclamation():
    return draw(32, [
        (triangle((16, 0.5), (0.5, 30.5), (31.5, 30.5)), BLACK),
        (triangle((16, 3.5), (3, 29), (29, 29)), YELLOW),
        (box(14, 10, 18, 21), BLACK),
        (circle(16, 25, 2.2), BLACK),
    ])


def information():
    return draw(32, [
        (circle(16, 16, 15.5), NAVY),
        (circle(16, 16, 14.5), WHITE),
        (circle(16, 8.5, 2.4), BLUE),
        (box(14, 12.5, 18, 24), BLUE),
        (box(11.5, 12.5, 18, 14.5), BLUE),
        (box(11.5, 22.5, 20.5, 25), BLUE),
    ])


def default_icon(size):
    """A speech balloon with three dots: a message with nothing in particular to say."""
    s = size / 32
    return draw(size, [
        (box(1 * s, 3 * s, 31 * s, 23 * s), BLACK),
        (triangle((7 * s, 22 * s), (7 * s, 30.5 * s), (16 * s, 22 * s)), BLACK),
        (box(2.5 * s, 4.5 * s, 29.5 * s, 21.5 * s), WHITE),
        (triangle((8.5 * s, 21 * s), (8.5 * s, 27.5 * s), (14 * s, 21 * s)), WHITE),
        (circle(9 * s, 13 * s, 2.3 * s), TEAL),
        (circle(16 * s, 13 * s, 2.3 * s), TEAL),
        (circle(23 * s, 13 * s, 2.3 * s), TEAL),
    ])


def image_bytes(pixels):
    size = len(pixels)
    stride = (size * 4 + 31) // 32 * 4
    mask_stride = (size + 31) // 32 * 4
    colour_rows, mask_rows = [], []
    for row in reversed(pixels):  # bottom-up
        c = bytearray(stride)
        m = bytearray(mask_stride)
        for x, v in enumerate(row):
            index = 0 if v is CLEAR else v
            c[x // 2] |= index << (4 if x % 2 == 0 else 0)
            if v is CLEAR:
                m[x // 8] |= 0x80 >> (x % 8)
        colour_rows.append(bytes(c))
        mask_rows.append(bytes(m))
    bits = b"".join(colour_rows)
    mask = b"".join(mask_rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(bits) + len(mask), 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    return header + palette + bits + mask


def write_icon(path, images):
    blobs = [image_bytes(p) for p in images]
    out = bytearray(struct.pack("<HHH", 0, 1, len(blobs)))
    offset = 6 + 16 * len(blobs)
    for pixels, blob in zip(images, blobs):
        size = len(pixels)
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    write_icon("tmb_default.ico", [default_icon(32), default_icon(16)])
    write_icon("tmb_stop.ico", [stop_sign()])
    write_icon("tmb_question.ico", [question()])
    write_icon("tmb_exclamation.ico", [exclamation()])
    write_icon("tmb_information.ico", [information()])
