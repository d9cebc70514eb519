#pragma once
// Every map point by id with its world position, its screen position at the last computation
// and the attributes that lines, polylines and figures need from their vertices, so that
// drawing and picking never seek the store per element. Iteration is in entry order.

#include "libs/geopane/geopane.h"
#include "libs/geopane/window/view.h"
#include "libs/geopane/window/visible.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace geopane {

struct PointEntry {
    int32_t id;
    int32_t number;
    std::u16string name;
    double x, y;
    ScreenPt screen;
    int32_t outcode;
    int32_t layer, mark, colour;
};

class GEOPANE_VISIBLE PointIndex {
public:
    explicit PointIndex(const MapView& view) : m_view(view) {}

    // Empties the index and enters every point of the store (outcode 0 as entered).
    void build_from_store();
    // Enters or updates a point from its record; returns its outcode.
    int32_t put(int32_t id, const MapPntRec& rec);
    void remove(int32_t id);
    const PointEntry* find(int32_t id) const;
    // Screen positions and outcodes of every entry from the current view, unless frozen.
    void recompute();
    void clear();

    const std::vector<PointEntry>& entries() const { return m_entries; }
    bool frozen = false;

private:
    static constexpr size_t kNone = SIZE_MAX;
    size_t slot_of(int32_t id) const;
    void set_slot(int32_t id, size_t slot);
    void drop_slot(int32_t id);

    const MapView& m_view;
    std::vector<PointEntry> m_entries;
    // The entry of each id: point ids are serials from 1, so nearly all are found by place in
    // m_dense (slot + 1, 0 for none; kept to a few times the entries); others in m_sparse.
    // Every line end and polyline vertex of a redraw is looked up here.
    std::vector<uint32_t> m_dense;
    std::unordered_map<int32_t, size_t> m_sparse;
};

} // namespace geopane
