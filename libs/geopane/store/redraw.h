#pragma once
// How store changes reach the map window: while the immediate-redraw switch is on and a map
// window has installed itself, a change erases the element before and draws it after. Without
// a window the store only changes its tables.

#include "libs/geopane/geopane.h"

namespace geopane {

class MapRedraw {
public:
    virtual ~MapRedraw() = default;
    virtual void erase(int32_t id) = 0;
    virtual void draw(int32_t id) = 0;
    // The new segment of a polyline during vertex entry (from 0: no segment, only the point).
    virtual void draw_segment(int32_t from_point, int32_t to_point, const MapPlyAttr& attrs) = 0;
    // The new piece of a figure during vertex entry.
    virtual void draw_figure_piece(const GenHeadRec& head, int32_t last_point, int32_t new_point) = 0;
    // The point index follows the points.
    virtual void point_changed(int32_t id) = 0;
    virtual void point_removed(int32_t id) = 0;
};

// The map window installs itself (null: none).
__attribute__((visibility("default"))) void set_map_redraw(MapRedraw* window);
// The immediate-redraw switch (on at start).
__attribute__((visibility("default"))) void set_immediate_redraw(bool on);

} // namespace geopane
