// The background drawing's exports: items written to "\HAI.DAT" and "\HAI.XY"; arcs and
// transition curves become polylines before they are stored.

#include "libs/geopane/store/background.h"
#include "libs/geopane/store/map_file_window.h"
#include "libs/geopane/window/plane_geometry.h"
#include "libs/geopane/window/window_state.h"

namespace geopane {

BackgroundStore* background() {
    return globals().background.get();
}

namespace {

// Every item the exports below store goes through here, with the attribute struct handed over as
// raw bytes plus its size. Answers -2 while there is no background store, otherwise whatever the
// store's write answers.
int write_item(BackgroundStore::Kind kind, const void* attr, size_t size,
               const std::vector<Vertex>& vertices) {
    BackgroundStore* b = background();
    if (!b)
        return -2;
    return b->write(kind, static_cast<const uint8_t*>(attr), size, vertices);
}

// Stores the vertices computed for an arc or transition curve as one polyline. A curve that
// yielded no points writes no item, yet the store is still marked changed and the answer is -1.
int write_generated(const BackgroundAttr& attr, const std::vector<geom::Vec>& points) {
    if (points.empty()) {
        BackgroundStore* b = background();
        if (!b)
            return -2;
        b->changed = 1;
        return -1;
    }
    std::vector<Vertex> vertices;
    vertices.reserve(points.size());
    for (const geom::Vec& p : points)
        vertices.push_back({p.x, p.y});
    return write_item(BackgroundStore::kPolyline, &attr, sizeof attr, vertices);
}

} // namespace
} // namespace geopane

using namespace geopane;

GEOPANE_API int32_t MapdbHai_Pnt(BackgroundAttr attr, double x, double y) {
    return write_item(BackgroundStore::kPoint, &attr, sizeof attr, {{x, y}});
}

GEOPANE_API int32_t MapdbHai_Lin(BackgroundAttr attr, double x1, double y1, double x2, double y2) {
    return write_item(BackgroundStore::kPolyline, &attr, sizeof attr, {{x1, y1}, {x2, y2}});
}

GEOPANE_API int32_t MapdbHai_Ply(BackgroundAttr attr, int32_t count, const double* x, const double* y) {
    // Checked before the count is cast to size_t, where a negative value would become a huge
    // allocation. A count of 1 passes.
    if (count < 1 || !x || !y)
        return -1;
    std::vector<Vertex> vertices(static_cast<size_t>(count));
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {x[i], y[i]};
    return write_item(BackgroundStore::kPolyline, &attr, sizeof attr, vertices);
}

GEOPANE_API int32_t MapdbHai_Cir(BackgroundAttr attr, double x, double y, double radius) {
    // A circle has no field for its radius, so it travels as the x of a second vertex: centre (5,
    // 5) with radius 2 is stored as (5, 5), (2, 0).
    return write_item(BackgroundStore::kCircle, &attr, sizeof attr, {{x, y}, {radius, 0.0}});
}

GEOPANE_API int32_t MapdbHai_Arc(BackgroundAttr attr, double x1, double y1, double x2, double y2, double x3,
                                 double y3) {
    std::vector<geom::Vec> points;
    geom::three_point_arc_vertices({x1, y1}, {x2, y2}, {x3, y3}, points);
    // Stored as a polyline, so the three defining points themselves are not kept.
    return write_generated(attr, points);
}

GEOPANE_API int32_t MapdbHai_Clo(BackgroundAttr attr, double x1, double y1, double x2, double y2,
                                 double startRadius, double parameter, double endRadius) {
    std::vector<geom::Vec> points;
    geom::clothoid_segment({x1, y1}, {x2, y2}, startRadius, parameter, endRadius, points);
    return write_generated(attr, points);
}

GEOPANE_API int32_t MapdbHai_Str(BackgroundTextAttr attr, double x1, double y1, double x2, double y2) {
    return write_item(BackgroundStore::kText, &attr, sizeof attr, {{x1, y1}, {x2, y2}});
}

GEOPANE_API int32_t MapdbHai_Ini() {
    BackgroundStore* b = background();
    if (!b)
        return -2;
    // The store is created anew first, so the map window, if there is one, hears of the clearing
    // when it has already happened.
    b->create();
    if (MapFileWindow* w = map_file_window())
        w->background_cleared();
    return 0;
}

GEOPANE_API int32_t MapdbHai_Cnt() {
    BackgroundStore* b = background();
    // Without a store the answer is 0 here, not the -2 of the other exports.
    if (!b)
        return 0;
    int32_t n = b->count();
    // A loaded background image counts as one item when the store holds none: 0 items with an
    // image give 1, 3 items with an image stay 3.
    return n == 0 && background_image_loaded() ? 1 : n;
}
