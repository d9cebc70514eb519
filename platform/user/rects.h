#pragma once
// Private to platform/user: rectangle arithmetic for update regions and visible areas. Right and
// bottom edges are exclusive; a rectangle with no area is empty.

#include "platform/core/types.h"

#include <algorithm>
#include <vector>

namespace olza::user {

inline bool rect_is_empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
inline bool rect_contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
inline RECT rect_offset(RECT r, LONG dx, LONG dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
// Empty results are all zero. Inline: a visible area takes it for each piece and each cut.
inline RECT rect_intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return rect_is_empty(r) ? RECT{} : r;
}
// The bounding box; an empty side counts as nothing.
RECT rect_bound(const RECT& a, const RECT& b);
// Removes `cut` from a set of disjoint rectangles (it stays disjoint).
void rects_subtract(std::vector<RECT>& area, const RECT& cut);
// The bounding box of what is left of `r` once `cut` is removed.
RECT rect_bound_minus(const RECT& r, const RECT& cut);

} // namespace olza::user
