#include "libs/geopane/window/point_index.h"


namespace geopane {
namespace {

std::u16string fixed_text(const char16_t* text, size_t size) {
    size_t n = 0;
    while (n < size && text[n])
        ++n;
    return std::u16string(text, n);
}

} // namespace

void PointIndex::clear() {
    m_entries.clear();
    m_by_id.clear();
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
    auto it = m_by_id.find(id);
    if (it == m_by_id.end()) {
        it = m_by_id.emplace(id, m_entries.size()).first;
        m_entries.push_back({});
    }
    PointEntry& e = m_entries[it->second];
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
    auto it = m_by_id.find(id);
    if (it == m_by_id.end())
        return;
    size_t slot = it->second;
    m_by_id.erase(it);
    if (slot + 1 != m_entries.size()) {
        m_entries[slot] = std::move(m_entries.back());
        m_by_id[m_entries[slot].id] = slot;
    }
    m_entries.pop_back();
}

const PointEntry* PointIndex::find(int32_t id) const {
    auto it = m_by_id.find(id);
    return it == m_by_id.end() ? nullptr : &m_entries[it->second];
}

void PointIndex::recompute() {
    if (frozen)
        return;
    for (PointEntry& e : m_entries)
        e.outcode = m_view.out_code(e.x, e.y, e.screen);
}

} // namespace geopane
