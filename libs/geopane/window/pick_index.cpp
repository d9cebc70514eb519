#include "libs/geopane/window/pick_index.h"

#include "libs/geopane/window/plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace geopane {
namespace {

constexpr size_t kMaxCandidates = 10;

struct Keyed {
    int64_t key;
    int32_t id;
};

void append_sorted(std::vector<Keyed>& found, std::vector<int32_t>& result) {
    std::stable_sort(found.begin(), found.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    for (const Keyed& k : found)
        result.push_back(k.id);
}

// Key of a segment candidate: 0 for an end within reach, else the distance x 100; none when the
// tap is not near the segment.
bool segment_key(const PickEntry& e, int32_t x, int32_t y, int32_t r, int64_t& key) {
    if (x < std::min(e.a, e.c) - r || x > std::max(e.a, e.c) + r || y < std::min(e.b, e.d) - r ||
        y > std::max(e.b, e.d) + r)
        return false;
    auto off = geom::point_line_offset({double(e.a), double(e.b)}, {double(e.c), double(e.d)},
                                       {double(x), double(y)});
    if (!off)
        return false;
    if ((std::abs(x - e.a) < r && std::abs(y - e.b) < r) || (std::abs(x - e.c) < r && std::abs(y - e.d) < r)) {
        key = 0;
        return true;
    }
    double dist = std::fabs(*off);
    if (dist >= r)
        return false;
    key = int64_t(dist * 100);
    return true;
}

// Per element id, the least key over its segments; at most ten ids.
void segments_by_id(const std::vector<PickEntry>& list, int32_t x, int32_t y, int32_t r,
                    std::vector<int32_t>& result) {
    std::vector<Keyed> found;
    for (const PickEntry& e : list) {
        int64_t key;
        if (!segment_key(e, x, y, r, key))
            continue;
        auto it = std::find_if(found.begin(), found.end(), [&](const Keyed& k) { return k.id == e.id; });
        if (it != found.end())
            it->key = std::min(it->key, key);
        else if (found.size() < kMaxCandidates)
            found.push_back({key, e.id});
    }
    append_sorted(found, result);
}

bool inside(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) {
    return x >= l && x <= r && y >= t && y <= b;
}

} // namespace

bool PickIndex::grouped(PickList l) {
    return l == L2PolySegs || l == L5FigPoints || l == L6FigSegs || l == L7FigBoxes || l == L9TempSegs;
}

void PickIndex::clear_main() {
    for (int l = L0Points; l <= L7FigBoxes; ++l) {
        m_lists[l].clear();
        m_ids[l].clear();
    }
}

void PickIndex::clear_temporary() {
    for (int l : {L8TempPoints, L9TempSegs}) {
        m_lists[l].clear();
        m_ids[l].clear();
    }
}

void PickIndex::add(PickList l, PickEntry e) {
    auto& v = m_lists[l];
    // An element's entries stay together: a new one goes in front of its first entry. The next
    // entry of the element entered last (most of them) needs no look in the set.
    if (grouped(l) && (v.empty() || v.back().id != e.id) && !m_ids[l].insert(e.id).second) {
        auto it = std::find_if(v.begin(), v.end(), [&](const PickEntry& p) { return p.id == e.id; });
        v.insert(it, e);
        return;
    }
    v.push_back(e);
}

void PickIndex::add_point(PickList l, int32_t id, int32_t x, int32_t y, int32_t size) {
    add(l, {id, x, y, size, 0});
}

void PickIndex::add_segment(PickList l, int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    add(l, {id, x1, y1, x2, y2});
}

void PickIndex::add_box(PickList l, int32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    add(l, {id, left, top, right, bottom});
}

int32_t PickIndex::add_vertex(int32_t owner, int32_t x, int32_t y, double X, double Y) {
    int32_t id = m_next_vertex++;
    m_lists[L4Vertices].push_back({id, x, y, 0, 0, owner, X, Y});
    return id;
}

void PickIndex::remove(int32_t id) {
    for (int l : {L0Points, L1Lines, L3TextBoxes, L8TempPoints}) {
        auto& v = m_lists[l];
        auto it = std::find_if(v.begin(), v.end(), [&](const PickEntry& p) { return p.id == id; });
        if (it != v.end())
            v.erase(it);
    }
    for (int l = 0; l < kPickLists; ++l) {
        if (!grouped(PickList(l)) && l != L4Vertices)
            continue;
        auto& v = m_lists[l];
        auto key = [&](const PickEntry& p) { return l == L4Vertices ? p.owner : p.id; };
        auto last = std::find_if(v.rbegin(), v.rend(), [&](const PickEntry& p) { return key(p) == id; });
        if (last == v.rend())
            continue;
        auto first = std::find_if(last, v.rend(), [&](const PickEntry& p) { return key(p) != id; });
        v.erase(first.base(), last.base());
        m_ids[l].erase(id);
    }
}

bool PickIndex::nearest(int32_t x, int32_t y, int32_t r, bool search_all, std::vector<int32_t>& result) const {
    size_t start = result.size();
    for (const PickEntry& e : m_lists[L8TempPoints]) {
        int32_t half = e.c / 2;
        if (std::abs(x - e.a) <= half && std::abs(y - e.b) <= half) {
            result.push_back(e.id);
            return true;
        }
    }
    std::vector<Keyed> found;
    for (const PickEntry& e : m_lists[L0Points]) {
        int64_t dx = x - e.a, dy = y - e.b;
        if (std::abs(dx) <= r && std::abs(dy) <= r) {
            found.push_back({dx * dx + dy * dy, e.id});
            if (found.size() == kMaxCandidates)
                break;
        }
    }
    append_sorted(found, result);
    if (!search_all && result.size() > start)
        return true;

    found.clear();
    for (const PickEntry& e : m_lists[L1Lines]) {
        int64_t key;
        if (found.size() < kMaxCandidates && segment_key(e, x, y, r, key))
            found.push_back({key, e.id});
    }
    append_sorted(found, result);
    segments_by_id(m_lists[L2PolySegs], x, y, r, result);

    size_t boxes = 0;
    for (const PickEntry& e : m_lists[L3TextBoxes])
        if (boxes < kMaxCandidates && inside(x, y, e.a, e.b, e.c, e.d)) {
            result.push_back(e.id);
            ++boxes;
        }

    if (result.size() == start) {
        const PickEntry* best = nullptr;
        int64_t best_d = 0;
        size_t seen = 0;
        for (const PickEntry& e : m_lists[L4Vertices]) {
            int64_t dx = x - e.a, dy = y - e.b;
            if (std::abs(dx) > r || std::abs(dy) > r)
                continue;
            if (!best || dx * dx + dy * dy < best_d) {
                best = &e;
                best_d = dx * dx + dy * dy;
            }
            if (++seen == kMaxCandidates)
                break;
        }
        if (best)
            result.push_back(best->id);
    }

    segments_by_id(m_lists[L6FigSegs], x, y, r, result);

    found.clear();
    for (const PickEntry& e : m_lists[L5FigPoints]) {
        int64_t dx = x - e.a, dy = y - e.b;
        if (std::abs(dx) > r || std::abs(dy) > r)
            continue;
        int64_t d = dx * dx + dy * dy;
        auto it = std::find_if(found.begin(), found.end(), [&](const Keyed& k) { return k.id == e.id; });
        if (it != found.end())
            it->key = std::min(it->key, d);
        else if (found.size() < kMaxCandidates)
            found.push_back({d, e.id});
    }
    append_sorted(found, result);

    std::vector<int32_t> figs;
    for (const PickEntry& e : m_lists[L7FigBoxes])
        if (figs.size() < kMaxCandidates && inside(x, y, e.a, e.b, e.c, e.d) &&
            std::find(figs.begin(), figs.end(), e.id) == figs.end())
            figs.push_back(e.id);
    result.insert(result.end(), figs.begin(), figs.end());
    return result.size() > start;
}

void PickIndex::in_rect(int32_t l, int32_t t, int32_t r, int32_t b, std::vector<int32_t>& result) const {
    auto once = [&](PickList list, auto test) {
        std::vector<int32_t> ids;
        for (const PickEntry& e : m_lists[list])
            if (test(e) && std::find(ids.begin(), ids.end(), e.id) == ids.end())
                ids.push_back(e.id);
        result.insert(result.end(), ids.begin(), ids.end());
    };
    auto point_in = [&](const PickEntry& e) { return inside(e.a, e.b, l, t, r, b); };
    auto both_in = [&](const PickEntry& e) { return inside(e.a, e.b, l, t, r, b) && inside(e.c, e.d, l, t, r, b); };
    for (const PickEntry& e : m_lists[L0Points])
        if (point_in(e))
            result.push_back(e.id);
    for (const PickEntry& e : m_lists[L1Lines])
        if (both_in(e))
            result.push_back(e.id);
    once(L2PolySegs, both_in);
    for (const PickEntry& e : m_lists[L3TextBoxes])
        if (both_in(e))
            result.push_back(e.id);
    once(L5FigPoints, point_in);
    once(L6FigSegs, both_in);
    once(L7FigBoxes, both_in);
}

bool PickIndex::vertex_position(int32_t vertex_id, double& X, double& Y) const {
    for (const PickEntry& e : m_lists[L4Vertices])
        if (e.id == vertex_id) {
            X = e.X;
            Y = e.Y;
            return true;
        }
    return false;
}

} // namespace geopane
