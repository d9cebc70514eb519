/*
 * Joins and cuts rectangles for update regions and visible areas; rect_bound_minus is built from
 * the other two, cutting first and then boxing the pieces.
 */
#include "platform/user/rects.h"

#include <algorithm>

namespace olza::user {

RECT rect_bound(const RECT& a, const RECT& b) {
    // An empty side must not take part in the minimum and maximum, or its coordinates would
    // stretch the box. Two empty sides give all zeros.
    if (rect_is_empty(a))
        return rect_is_empty(b) ? RECT{} : b;
    if (rect_is_empty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

void rects_subtract(std::vector<RECT>& area, const RECT& cut) {
    if (rect_is_empty(cut))
        return;
    // Most cuts (siblings and children elsewhere on the screen) touch nothing: no copy then.
    auto touches = [&](const RECT& r) {
        // Strict comparisons, because right and bottom edges are exclusive: rectangles that only
        // share an edge do not touch.
        return r.left < cut.right && cut.left < r.right && r.top < cut.bottom && cut.top < r.bottom;
    };
    if (std::none_of(area.begin(), area.end(), touches))
        return;
    std::vector<RECT> out;
    out.reserve(area.size() + 4);
    for (const RECT& r : area) {
        // Cutting {2, 3, 5, 6} out of {0, 0, 10, 10} leaves {0, 0, 10, 3}, {0, 6, 10, 10}, {0, 3,
        // 2, 6} and {5, 3, 10, 6}. The side pieces span only the cut's height, so none overlap.
        RECT i = rect_intersect(r, cut);
        if (rect_is_empty(i)) {
            out.push_back(r);
            continue;
        }
        // Bands above and below the cut, then the pieces left and right of it.
        if (r.top < i.top)
            out.push_back(RECT{r.left, r.top, r.right, i.top});
        if (i.bottom < r.bottom)
            out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
        if (r.left < i.left)
            out.push_back(RECT{r.left, i.top, i.left, i.bottom});
        if (i.right < r.right)
            out.push_back(RECT{i.right, i.top, r.right, i.bottom});
    }
    area.swap(out);
}

// The box shrinks only when the cut takes a whole side: {0, 0, 10, 10} without {0, 0, 10, 4} gives
// {0, 4, 10, 10}, while a hole in the middle changes nothing. A cut covering all of r gives zeros.
RECT rect_bound_minus(const RECT& r, const RECT& cut) {
    std::vector<RECT> pieces{r};
    rects_subtract(pieces, cut);
    RECT b{};
    for (const RECT& p : pieces)
        b = rect_bound(b, p);
    return b;
}

} // namespace olza::user
