/*
 * Computes the window's rectangles from plain numbers, without touching a window. The column's
 * right edge is fixed first, its width follows from the tool box, the option rows are stacked
 * upward from the column's bottom, and the editing area takes the width left over.
 */
#include "photonote/memo_layout.h"

#include <algorithm>

namespace memotool {

MemoLayout lay_out(const RECT& client, SIZE toolbox, const RECT& save_button, const Dpi& dpi) {
    MemoLayout l;
    l.frame = 2 * dpi.sy(1);
    const int in_x = l.frame + dpi.sx(1), in_y = l.frame + dpi.sy(1);

    l.column.right = client.right - dpi.sx(2);
    l.column.top = client.top + dpi.sy(2);
    l.column.bottom = save_button.top - dpi.sy(2);
    l.column.left = l.column.right - (toolbox.cx + 2 * in_x);

    l.toolbox = {l.column.left + in_x, l.column.top + in_y, l.column.left + in_x + toolbox.cx,
                 l.column.top + in_y + toolbox.cy};

    const RECT inner{l.column.left + in_x, l.column.top + in_y, l.column.right - in_x,
                     l.column.bottom - in_y};
    const int inner_width = inner.right - inner.left;
    // Three equal rows share what the tool box and five gaps leave, but are at most half as high
    // as wide: at 96 DPI (400 - 200 - 5) / 3 is 65, and a width of 80 cuts it to 40.
    const int h = std::min((inner.bottom - inner.top - toolbox.cy - 5 * dpi.sy(1)) / 3, inner_width / 2);
    l.colour = {inner.left, inner.bottom - h, inner.right, inner.bottom};
    l.erase = l.colour;
    const int row2_bottom = l.colour.top - dpi.sy(1);
    l.line = {inner.left, row2_bottom - h, inner.right, row2_bottom};
    l.clear = l.line;
    const int row3_bottom = l.line.top - dpi.sy(1);
    // Each half is placed from its own edge, so an odd pixel widens the gap: at 96 DPI a width of
    // 80 gives 39 + 2 + 39.
    const int half = (inner_width - dpi.sx(1)) / 2;
    l.stamp = {inner.left, row3_bottom - h, inner.left + half, row3_bottom};
    l.stamp_size = {inner.right - half, row3_bottom - h, inner.right, row3_bottom};

    l.save = {l.column.left, save_button.top, l.column.right, save_button.bottom};

    l.area = {dpi.sx(2), l.column.top, l.column.left - dpi.sx(1), save_button.bottom};
    l.area_inside = {l.area.left + l.frame, l.area.top + l.frame, l.area.right - l.frame,
                     l.area.bottom - l.frame};
    return l;
}

} // namespace memotool
