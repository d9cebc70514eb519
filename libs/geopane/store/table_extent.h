#pragma once
// The extent of all map points or all map texts (their positions), kept by the table and
// walked anew only while its changed flag is set (the fit to the whole map clears it).

#include "libs/geopane/store/tables.h"

namespace geopane {

// 0 with the extent; -2 closed, -3 empty, -4 no first record, -5 / -6 the first / a later read
// failed. The outputs are 0 on failure.
template <class Rec, class Table, class Decode>
int position_extent(Table& t, WalkCache<Rec>& walk, Decode decode, Extent& out) {
    out = Extent{};
    if (!t.is_open())
        return -2;
    int32_t count = 0;
    if (t.count(count) != 0 || count == 0)
        return -3;
    if (!t.changed) {
        out = t.extent;
        return 0;
    }
    if (walk_top(t, walk, decode) != 0)
        return -4;
    bool reading = true;
    Rec r{};
    if (walk_red(t, walk, reading, nullptr, &r, decode) != 0)
        return -5;
    Extent e{r.x, r.y, r.x, r.y};
    while (reading) {
        if (walk_red(t, walk, reading, nullptr, &r, decode) != 0)
            return -6;
        if (r.x > e.max_x)
            e.max_x = r.x;
        else if (r.x < e.min_x)
            e.min_x = r.x;
        if (r.y > e.max_y)
            e.max_y = r.y;
        else if (r.y < e.min_y)
            e.min_y = r.y;
    }
    t.extent = e;
    out = e;
    return 0;
}

} // namespace geopane
