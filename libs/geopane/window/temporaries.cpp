/*
 * Keeps up to ten temporary elements in fixed slots and translates between slot numbers and the
 * ids other code uses. An id is the first temporary id plus the slot, so 1000000003 is slot 2.
 * Lookups check their range and return nothing for an empty slot, while set and clear index
 * directly and need a slot from 0 to 9. The protected ids are a separate list, not tied to whether
 * a slot is in use.
 */
#include "libs/geopane/window/temporaries.h"

#include <algorithm>

namespace geopane {

std::optional<int> TempTable::slot_of(int32_t id) {
    // Only the ten ids name a slot: another id's last two digits must not reach one.
    if (id < kFirstTempId || id >= kFirstTempId + kTempSlots)
        return std::nullopt;
    return id - kFirstTempId;
}

std::optional<int32_t> TempTable::free_id() const {
    for (int i = 0; i < kTempSlots; ++i)
        if (!m_slots[size_t(i)])
            return id_of(i);
    return std::nullopt;
}

const TempElement* TempTable::get(int slot) const {
    if (slot < 0 || slot >= kTempSlots || !m_slots[size_t(slot)])
        return nullptr;
    // Points into the table itself, so it must not be kept once the slot is cleared or set again.
    return &*m_slots[size_t(slot)];
}

std::vector<int32_t> TempTable::used_ids() const {
    std::vector<int32_t> ids;
    for (int i = 0; i < kTempSlots; ++i)
        if (m_slots[size_t(i)])
            ids.push_back(id_of(i));
    return ids;
}

void TempTable::set(int slot, TempElement e) {
    m_slots[size_t(slot)] = std::move(e);
    changed = true;
    current = slot;
}

void TempTable::clear(int slot) {
    m_slots[size_t(slot)].reset();
    changed = true;
}

void TempTable::clear_all() {
    for (auto& s : m_slots)
        s.reset();
    m_protected.clear();
}

void TempTable::protect(int32_t id) {
    // Ids beyond the limit of 200 are silently dropped.
    if (m_protected.size() < kMaxProtected)
        m_protected.push_back(id);
}

bool TempTable::is_protected(int32_t id) const {
    return std::find(m_protected.begin(), m_protected.end(), id) != m_protected.end();
}

void TempTable::extent(WorldBounds& b) const {
    for (const auto& s : m_slots) {
        if (!s)
            continue;
        // Only a point mark has its position in x and y; for other shapes just the vertices count.
        if (s->shape == 0)
            b.add(s->x, s->y);
        for (const geom::Vec& v : s->vertices)
            b.add(v.x, v.y);
    }
}

} // namespace geopane
