#pragma once
// What is drawn and pickable now, in screen pixels, in ten lists by kind of shape: painting
// enters as it draws, erasing removes, and picking searches by nearness to a tap or by a dragged
// rectangle without touching the store.

#include <cstdint>
#include "libs/geopane/window/visible.h"
#include <unordered_set>
#include <vector>

namespace geopane {

enum PickList { L0Points, L1Lines, L2PolySegs, L3TextBoxes, L4Vertices, L5FigPoints, L6FigSegs, L7FigBoxes,
                L8TempPoints, L9TempSegs, kPickLists };

constexpr int32_t kFirstVertexPickId = 800000001;

struct PickEntry {
    int32_t id;
    int32_t a, b, c, d;     // point: x, y (c = size for L8); segment: x1, y1, x2, y2; box: l, t, r, b
    int32_t owner = 0;      // L4: the CAD line or polyline
    double X = 0, Y = 0;    // L4: the vertex's world position
};

class GEOPANE_VISIBLE PickIndex {
public:
    void clear_main();      // L0..L7
    void clear_temporary(); // L8, L9

    void add_point(PickList list, int32_t id, int32_t x, int32_t y, int32_t size = 0);
    void add_segment(PickList list, int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void add_box(PickList list, int32_t id, int32_t l, int32_t t, int32_t r, int32_t b);
    // Takes the next vertex pick id.
    int32_t add_vertex(int32_t owner, int32_t x, int32_t y, double X, double Y);
    void restart_vertex_ids() { m_next_vertex = kFirstVertexPickId; }

    void remove(int32_t id);
    // Appends ids; true when anything was found.
    bool nearest(int32_t x, int32_t y, int32_t reach, bool search_all, std::vector<int32_t>& result) const;
    void in_rect(int32_t l, int32_t t, int32_t r, int32_t b, std::vector<int32_t>& result) const;
    bool vertex_position(int32_t vertex_id, double& X, double& Y) const;

    const std::vector<PickEntry>& list(PickList l) const { return m_lists[l]; }

private:
    void add(PickList list, PickEntry e);
    static bool grouped(PickList l);

    std::vector<PickEntry> m_lists[kPickLists];
    std::unordered_set<int32_t> m_ids[kPickLists]; // of the grouped lists
    int32_t m_next_vertex = kFirstVertexPickId;
};

} // namespace geopane
