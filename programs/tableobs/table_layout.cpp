/*
 * Turns a client rectangle into button and map rectangles by arithmetic alone, so it creates and
 * moves no windows.
 */
#include "programs/tableobs/table_layout.h"

namespace olza::tableobs {
namespace {

constexpr int kBand = 15;

RECT narrowed(RECT r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

} // namespace

TableLayout table_layout(const RECT& client) {
    TableLayout l;
    l.map = {client.left + kBand, client.top + 1, client.right - kBand, client.bottom - 1};
    const RECT column = narrowed(l.map, 3, 3);
    // Integer division drops the remainder. A 320 by 240 client gives a column 232 high, so h is
    // 25, the buttons take 225 and 7 pixels stay free below.
    const int h = (column.bottom - column.top) / 9;
    for (int i = 0; i < 9; ++i)
        l.buttons[static_cast<size_t>(i)] = {column.left, column.top + i * h, column.left + 2 * h,
                                             column.top + (i + 1) * h};
    l.leftEdge = narrowed({client.left, client.top, l.map.left, client.bottom}, 1, 1);
    l.rightEdge = narrowed({l.map.right, client.top, client.right, client.bottom}, 1, 1);
    return l;
}

} // namespace olza::tableobs
