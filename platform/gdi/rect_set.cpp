#include "platform/gdi/rect_set.h"

#include "platform/gdi/gdi_types.h"

#include <algorithm>
#include <cstdint>

namespace olza::gdi {
namespace {

// Pieces of a that lie outside b (up to four).
void subtract_one(const RECT& a, const RECT& b, std::vector<RECT>& out) {
    RECT i = rect_intersect(a, b);
    if (rect_empty(i)) {
        out.push_back(a);
        return;
    }
    if (a.top < i.top)
        out.push_back({a.left, a.top, a.right, i.top});
    if (i.bottom < a.bottom)
        out.push_back({a.left, i.bottom, a.right, a.bottom});
    if (a.left < i.left)
        out.push_back({a.left, i.top, i.left, i.bottom});
    if (i.right < a.right)
        out.push_back({i.right, i.top, a.right, i.bottom});
}

int64_t area(const RECT& r) {
    return static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top);
}

} // namespace

bool rect_empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT rect_intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (rect_empty(r))
        return RECT{0, 0, 0, 0};
    return r;
}

RECT rect_normalised(const RECT& r) {
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

RectSet::RectSet(const RECT& r) {
    add_disjoint(r);
}

RectSet RectSet::everything() {
    // Far beyond any surface, and far enough from the LONG limits that offsets cannot overflow.
    constexpr LONG big = 1 << 28;
    return RectSet(RECT{-big, -big, big, big});
}

void RectSet::add_disjoint(const RECT& r) {
    if (!rect_empty(r))
        m_rects.push_back(r);
}

RECT RectSet::bounds() const {
    if (m_rects.empty())
        return RECT{0, 0, 0, 0};
    RECT b = m_rects.front();
    for (const RECT& r : m_rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

int RectSet::complexity() const {
    if (m_rects.empty())
        return NULLREGION;
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool RectSet::contains(int x, int y) const {
    for (const RECT& r : m_rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

bool RectSet::intersects(const RECT& r) const {
    for (const RECT& a : m_rects)
        if (!rect_empty(rect_intersect(a, r)))
            return true;
    return false;
}

RectSet RectSet::intersect(const RectSet& other) const {
    RectSet out;
    for (const RECT& a : m_rects)
        for (const RECT& b : other.m_rects)
            out.add_disjoint(rect_intersect(a, b));
    out.simplify();
    return out;
}

RectSet RectSet::intersect(const RECT& r) const {
    return intersect(RectSet(r));
}

RectSet RectSet::subtract(const RectSet& other) const {
    std::vector<RECT> pieces = m_rects;
    for (const RECT& b : other.m_rects) {
        std::vector<RECT> next;
        for (const RECT& p : pieces)
            subtract_one(p, b, next);
        pieces = std::move(next);
    }
    RectSet out;
    for (const RECT& p : pieces)
        out.add_disjoint(p);
    out.simplify();
    return out;
}

RectSet RectSet::unite(const RectSet& other) const {
    RectSet out = *this;
    for (const RECT& r : other.subtract(*this).m_rects)
        out.add_disjoint(r);
    out.simplify();
    return out;
}

RectSet RectSet::exclusive_or(const RectSet& other) const {
    RectSet out = subtract(other);
    for (const RECT& r : other.subtract(*this).m_rects)
        out.add_disjoint(r);
    out.simplify();
    return out;
}

RectSet RectSet::offset(int dx, int dy) const {
    RectSet out = *this;
    for (RECT& r : out.m_rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
    return out;
}

// Joins pieces that together form one rectangle again (a region cut and re-filled reports
// SIMPLEREGION, as callers testing GetClipBox's result expect), and merges neighbours that
// share a full edge so repeated clipping does not fragment without end.
void RectSet::simplify() {
    if (m_rects.size() < 2)
        return;
    RECT b = bounds();
    int64_t total = 0;
    for (const RECT& r : m_rects)
        total += area(r);
    if (total == area(b)) {
        m_rects.assign(1, b);
        return;
    }
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < m_rects.size() && !merged; ++i) {
            for (size_t j = i + 1; j < m_rects.size() && !merged; ++j) {
                RECT& a = m_rects[i];
                const RECT& c = m_rects[j];
                if (a.top == c.top && a.bottom == c.bottom && (a.right == c.left || c.right == a.left)) {
                    a.left = std::min(a.left, c.left);
                    a.right = std::max(a.right, c.right);
                    merged = true;
                } else if (a.left == c.left && a.right == c.right &&
                           (a.bottom == c.top || c.bottom == a.top)) {
                    a.top = std::min(a.top, c.top);
                    a.bottom = std::max(a.bottom, c.bottom);
                    merged = true;
                }
                if (merged)
                    m_rects.erase(m_rects.begin() + static_cast<ptrdiff_t>(j));
            }
        }
    }
}

} // namespace olza::gdi
