#pragma once
// Private to platform/gdi. A region as a set of disjoint, non-empty rectangles: what rectangle
// regions, clip regions and visible areas are made of. Right and bottom edges are exclusive.

#include "platform/core/types.h"

#include <algorithm>
#include <span>
#include <vector>

namespace olza::gdi {

// Inline: every drawing call takes them per clip rectangle, and calls across the library's
// exported functions cannot be inlined by the compiler.
inline bool rect_empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

inline RECT rect_intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (rect_empty(r))
        return RECT{0, 0, 0, 0};
    return r;
}

inline RECT rect_normalised(const RECT& r) {
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

class RectSet {
public:
    RectSet() = default;
    explicit RectSet(const RECT& r);

    // A rectangle so large that it stands for "no limit" (still safe to offset and intersect).
    static RectSet everything();
    // The union of any rectangles (they may overlap; empty ones count as nothing).
    static RectSet union_of(std::span<const RECT> rects);

    bool empty() const { return m_rects.empty(); }
    const std::vector<RECT>& rects() const { return m_rects; }
    RECT bounds() const; // all zero when empty
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int complexity() const;
    bool contains(int x, int y) const;
    bool intersects(const RECT& r) const;

    RectSet intersect(const RectSet& other) const;
    RectSet intersect(const RECT& r) const;
    RectSet unite(const RectSet& other) const;
    RectSet subtract(const RectSet& other) const;
    RectSet exclusive_or(const RectSet& other) const;
    RectSet offset(int dx, int dy) const;

private:
    void add_disjoint(const RECT& r);
    void simplify();
    std::vector<RECT> m_rects;
};

} // namespace olza::gdi
