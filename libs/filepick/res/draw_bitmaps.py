#!/usr/bin/env python3
"""Draws the choosers' pictures as 24-bit bitmaps: the faces of the seven bar buttons (up,
pressed and, for the two view buttons, focused), the folder mark before the current folder,
and the list's state images (a folder and a file, on red, which the list treats as
transparent). Run it in this folder to redraw them: python3 draw_bitmaps.py"""

import struct

# Bar buttons are square pictures of this many pixels.
FACE = 22

RED = (255, 0, 0)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (192, 192, 192)
DARK = (128, 128, 128)
YELLOW = (255, 216, 96)
BROWN = (160, 112, 32)
BLUE = (0, 64, 192)
GREEN = (0, 128, 0)
CROSS = (192, 0, 0)


def canvas(width, height, colour):
    return [[colour] * width for _ in range(height)]


def put(px, x, y, colour):
    if 0 <= y < len(px) and 0 <= x < len(px[0]):
        px[y][x] = colour


def rect(px, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            put(px, x, y, colour)


def frame(px, x0, y0, x1, y1, colour):
    for x in range(x0, x1 + 1):
        put(px, x, y0, colour)
        put(px, x, y1, colour)
    for y in range(y0, y1 + 1):
        put(px, x0, y, colour)
        put(px, x1, y, colour)


def line(px, points, colour, thick=2):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i // steps
            y = y0 + (y1 - y0) * i // steps
            for d in range(thick):
                put(px, x, y + d, colour)


def folder(px, x, y, w, h):
    """A closed folder: a tab on the left of its top edge."""
    rect(px, x, y, x + w // 2 - 1, y + 1, YELLOW)
    frame(px, x, y, x + w // 2 - 1, y + 2, BROWN)
    rect(px, x, y + 2, x + w - 1, y + h - 1, YELLOW)
    frame(px, x, y + 2, x + w - 1, y + h - 1, BROWN)


def page(px, x, y, w, h):
    """A sheet of paper with its top right corner folded."""
    rect(px, x, y, x + w - 1, y + h - 1, WHITE)
    frame(px, x, y, x + w - 1, y + h - 1, BLACK)
    fold = w // 3
    for i in range(fold):
        for j in range(fold - i):
            put(px, x + w - 1 - j, y + i, RED)
    line(px, [(x + w - 1 - fold, y), (x + w - 1, y + fold)], BLACK, 1)
    line(px, [(x + w - 1 - fold, y), (x + w - 1 - fold, y + fold), (x + w - 1, y + fold)], BLACK, 1)
    for row in range(y + fold + 2, y + h - 2, 2):
        line(px, [(x + 2, row), (x + w - 3, row)], DARK, 1)


# The pictures on the buttons, drawn into a FACE x FACE canvas with the grey face around them.
def draw_ok(px):
    line(px, [(5, 11), (9, 15), (16, 6)], GREEN, 3)


def draw_cancel(px):
    line(px, [(6, 5), (15, 14)], BLACK, 2)
    line(px, [(15, 5), (6, 14)], BLACK, 2)


def draw_parent(px):
    folder(px, 3, 9, 16, 10)
    # An arrow pointing up out of the folder.
    rect(px, 10, 5, 11, 13, BLUE)
    for i in range(4):
        rect(px, 10 - i, 4 + i, 11 + i, 4 + i, BLUE)


def draw_new_folder(px):
    folder(px, 3, 8, 15, 11)
    # A spark in the corner: something new.
    rect(px, 15, 2, 16, 7, BLUE)
    rect(px, 13, 4, 18, 5, BLUE)


def draw_delete(px):
    # A waste bin: lid, handle and a body with ribs.
    rect(px, 5, 5, 16, 6, DARK)
    rect(px, 9, 3, 12, 4, DARK)
    rect(px, 6, 7, 15, 18, WHITE)
    frame(px, 6, 7, 15, 18, BLACK)
    for x in (8, 10, 12):
        line(px, [(x + 1, 9), (x + 1, 16)], DARK, 1)
    line(px, [(4, 3), (17, 18)], CROSS, 1)


def draw_name_list(px):
    for row in (5, 10, 15):
        for col in (3, 12):
            rect(px, col, row, col + 2, row + 2, BLUE)
            rect(px, col + 4, row + 1, col + 7, row + 1, BLACK)


def draw_detail_list(px):
    rect(px, 3, 3, 18, 5, DARK)
    for row in (8, 12, 16):
        rect(px, 3, row, 5, row + 2, BLUE)
        rect(px, 7, row + 1, 11, row + 1, BLACK)
        rect(px, 13, row + 1, 18, row + 1, BLACK)


def face(picture, pressed, focused):
    px = canvas(FACE, FACE, GREY)
    inner = canvas(FACE, FACE, GREY)
    picture(inner)
    shift = 1 if pressed else 0
    for y in range(FACE):
        for x in range(FACE):
            if inner[y][x] != GREY:
                put(px, x + shift, y + shift, inner[y][x])
    light, shade = (DARK, WHITE) if pressed else (WHITE, DARK)
    for i in range(FACE):
        px[0][i] = light
        px[i][0] = light
        px[FACE - 1][i] = BLACK
        px[i][FACE - 1] = BLACK
        if 0 < i < FACE - 1:
            px[FACE - 2][i] = shade
            px[i][FACE - 2] = shade
    if focused:
        for i in range(3, FACE - 3, 2):
            for (x, y) in ((i, 2), (i, FACE - 3), (2, i), (FACE - 3, i)):
                px[y][x] = BLACK
    return px


def write_bmp(name, px):
    height, width = len(px), len(px[0])
    row_size = (width * 3 + 3) & ~3
    rows = b""
    for y in reversed(range(height)):
        row = b"".join(bytes((b, g, r)) for (r, g, b) in px[y])
        rows += row + b"\0" * (row_size - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(name, "wb") as f:
        f.write(header + info + rows)


def side_by_side(*pictures):
    return [sum((p[y] for p in pictures), []) for y in range(len(pictures[0]))]


BUTTONS = [
    ("ok", draw_ok, False),
    ("cancel", draw_cancel, False),
    ("parent", draw_parent, False),
    ("new_folder", draw_new_folder, False),
    ("delete", draw_delete, False),
    ("name_list", draw_name_list, True),
    ("detail_list", draw_detail_list, True),
]

for name, picture, has_focus_face in BUTTONS:
    write_bmp(f"{name}_up.bmp", face(picture, False, False))
    write_bmp(f"{name}_down.bmp", face(picture, True, False))
    if has_focus_face:
        write_bmp(f"{name}_focus.bmp", face(picture, False, True))

# The folder mark before the current folder's path, on the dialog's own background.
mark = canvas(14, 12, (230, 255, 230))
folder(mark, 0, 1, 14, 10)
write_bmp("folder_mark.bmp", mark)

# State image 1 a folder, 2 a file.
folder_state = canvas(16, 16, RED)
folder(folder_state, 1, 3, 14, 11)
file_state = canvas(16, 16, RED)
page(file_state, 3, 1, 11, 14)
write_bmp("list_states.bmp", side_by_side(folder_state, file_state))
