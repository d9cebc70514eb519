/*
 * Keeps the point entries packed in one vector and finds them by id through a slot table. put(),
 * remove() and find() start from slot_of(), and a change of an entry's place must be written back
 * with set_slot() or drop_slot(), or lookups would reach the wrong entry. Pointers from find()
 * hold only until entries are added or removed.
 */
#include "libs/geopane/window/point_index.h"

#include <algorithm>

namespace geopane {
namespace {

std::u16string fixed_text(const char16_t* text, size_t size) {
    size_t n = 0;
    // The size bound matters for a name that fills its field with no terminator.
    while (n < size && text[n])
        ++n;
    return std::u16string(text, n);
}

} // namespace

size_t PointIndex::slot_of(int32_t id) const {
    // An id inside the dense range is looked up only there, so set_slot() must move sparse ids
    // over whenever the range grows.
    if (id >= 0 && size_t(id) < m_dense.size())
        return m_dense[size_t(id)] == 0 ? kNone : m_dense[size_t(id)] - 1;
    auto it = m_sparse.find(id);
    return it == m_sparse.end() ? kNone : it->second;
}

void PointIndex::set_slot(int32_t id, size_t slot) {
    // The bound keeps one large id from inflating the table: with one entry it is 4 * 1025 = 4100,
    // so id 4099 grows the table and id 5000 goes to m_sparse.
    if (id >= 0 && size_t(id) >= m_dense.size() && size_t(id) < 4 * (m_entries.size() + 1024)) {
        m_dense.resize(std::max(size_t(id) + 1, 2 * m_dense.size()));
        // Ids that were sparse below the new end move in.
        for (auto it = m_sparse.begin(); it != m_sparse.end();)
            if (it->first >= 0 && size_t(it->first) < m_dense.size()) {
                m_dense[size_t(it->first)] = uint32_t(it->second + 1);
                it = m_sparse.erase(it);
            } else {
                ++it;
            }
    }
    if (id >= 0 && size_t(id) < m_dense.size())
        m_dense[size_t(id)] = uint32_t(slot + 1);
    else
        m_sparse[id] = slot;
}

void PointIndex::drop_slot(int32_t id) {
    if (id >= 0 && size_t(id) < m_dense.size())
        m_dense[size_t(id)] = 0;
    else
        m_sparse.erase(id);
}

void PointIndex::clear() {
    m_entries.clear();
    m_dense.clear();
    m_sparse.clear();
}

void PointIndex::build_from_store() {
    clear();
    if (MapdbPnt_Top() != 0)
        return;
    int32_t id;
    MapPntRec rec;
    while (MapdbPnt_Red(&id, &rec) == 0) {
        put(id, rec);
        m_entries.back().outcode = 0;
    }
}

int32_t PointIndex::put(int32_t id, const MapPntRec& rec) {
    size_t slot = slot_of(id);
    if (slot == kNone) {
        slot = m_entries.size();
        m_entries.push_back({});
        set_slot(id, slot);
    }
    PointEntry& e = m_entries[slot];
    e.id = id;
    e.number = rec.number;
    e.name = fixed_text(rec.name, std::size(rec.name));
    e.x = rec.x;
    e.y = rec.y;
    e.layer = rec.layer;
    e.mark = rec.mark;
    e.colour = rec.colour;
    e.outcode = m_view.out_code(e.x, e.y, e.screen);
    return e.outcode;
}

void PointIndex::remove(int32_t id) {
    const size_t slot = slot_of(id);
    if (slot == kNone)
        return;
    drop_slot(id);
    // The last entry fills the gap, so removal shifts nothing else but changes the iteration
    // order: of five entries, removing slot 1 moves slot 4 there.
    if (slot + 1 != m_entries.size()) {
        m_entries[slot] = std::move(m_entries.back());
        set_slot(m_entries[slot].id, slot);
    }
    m_entries.pop_back();
}

const PointEntry* PointIndex::find(int32_t id) const {
    const size_t slot = slot_of(id);
    return slot == kNone ? nullptr : &m_entries[slot];
}

void PointIndex::recompute() {
    if (frozen)
        return;
    for (PointEntry& e : m_entries)
        e.outcode = m_view.out_code(e.x, e.y, e.screen);
}

} // namespace geopane
