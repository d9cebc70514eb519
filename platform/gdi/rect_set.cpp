#include "platform/gdi/rect_set.h"

#include "platform/gdi/gdi_types.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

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

bool overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

int64_t area(const RECT& r) {
    return static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top);
}

// One pass joining neighbours that share a full edge along rows (equal top and bottom) or along
// columns (equal left and right); true when it joined any.
bool merge_runs(std::vector<RECT>& rects, bool rows) {
    if (rects.size() < 2)
        return false;
    auto key = [rows](const RECT& r) {
        return rows ? std::tuple(r.top, r.bottom, r.left) : std::tuple(r.left, r.right, r.top);
    };
    std::sort(rects.begin(), rects.end(), [&](const RECT& a, const RECT& b) { return key(a) < key(b); });
    size_t kept = 0;
    for (size_t i = 1; i < rects.size(); ++i) {
        RECT& last = rects[kept];
        const RECT& r = rects[i];
        if (rows && last.top == r.top && last.bottom == r.bottom && last.right == r.left) {
            last.right = r.right;
        } else if (!rows && last.left == r.left && last.right == r.right && last.bottom == r.top) {
            last.bottom = r.bottom;
        } else {
            rects[++kept] = r;
        }
    }
    const bool merged = kept + 1 < rects.size();
    rects.resize(kept + 1);
    return merged;
}

} // namespace

RectSet::RectSet(const RECT& r) {
    add_disjoint(r);
}

RectSet RectSet::everything() {
    // Far beyond any surface, and far enough from the LONG limits that offsets cannot overflow.
    constexpr LONG big = 1 << 28;
    return RectSet(RECT{-big, -big, big, big});
}

RectSet RectSet::union_of(std::span<const RECT> rects) {
    // Each rectangle adds what the ones before left uncovered; one simplification at the end
    // (uniting one at a time would simplify after every rectangle).
    RectSet out;
    std::vector<RECT> pieces, next;
    for (const RECT& r : rects) {
        if (rect_empty(r))
            continue;
        // Most rectangles (a window's visible pieces) overlap none before them.
        if (std::none_of(out.m_rects.begin(), out.m_rects.end(),
                         [&](const RECT& have) { return overlap(have, r); })) {
            out.m_rects.push_back(r);
            continue;
        }
        pieces.assign(1, r);
        for (const RECT& have : out.m_rects) {
            if (pieces.empty())
                break;
            if (rect_empty(rect_intersect(have, r)))
                continue;
            next.clear();
            for (const RECT& p : pieces)
                subtract_one(p, have, next);
            pieces.swap(next);
        }
        out.m_rects.insert(out.m_rects.end(), pieces.begin(), pieces.end());
    }
    out.simplify();
    return out;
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

// Every set is kept simplified, and simplify() leaves a simplified set as it is: a rectangle
// around all of a set leaves it as it is (a window's clip of many pieces cut by a drawing's
// bounds around it).
RectSet RectSet::intersect(const RectSet& other) const {
    if (other.m_rects.size() == 1 && !m_rects.empty() && inside(bounds(), other.m_rects.front()))
        return *this;
    if (m_rects.size() == 1 && !other.m_rects.empty() && inside(other.bounds(), m_rects.front()))
        return other;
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
    // Rows, then columns, until a round joins nothing: no two pieces share a full edge then.
    bool merged = true;
    while (merged) {
        merged = merge_runs(m_rects, true);
        merged = merge_runs(m_rects, false) || merged;
    }
}

} // namespace olza::gdi
