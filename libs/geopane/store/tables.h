#pragma once
// The element tables of the map store and the store itself: created by the first open,
// destroyed by the last close, with the globals that live as long as the process.

#include "libs/geopane/store/map_table.h"
#include "libs/geopane/store/redraw.h"
#include "libs/geopane/store/walk_cache.h"

#include <map>
#include <memory>
#include <vector>

namespace geopane {

struct Extent {
    double max_x = 0, max_y = 0, min_x = 0, min_y = 0;
};

class PointTable : public MapTable {
public:
    PointTable();
    Extent extent;
    WalkCache<MapPntRec> walk;
};

class LineTable : public MapTable {
public:
    LineTable();
    std::vector<int32_t> ids; // lines at a point, from the last search
    WalkCache<MapLinRec> walk;

protected:
    bool restarts_serials_on_clear() const override { return true; }
};

// A polyline as a walk reads it.
struct PolylineRead {
    MapPlyAttr attrs{};
    std::vector<int32_t> vertices;
};

class PolylineTable : public MapTable {
public:
    PolylineTable();
    int32_t vertex_cursor = 0;
    std::vector<int32_t> ids; // vertices of the polyline read last, or polylines found
    WalkCache<PolylineRead> walk;

protected:
    bool restarts_serials_on_clear() const override { return true; }
};

class TextTable : public MapTable {
public:
    TextTable();
    Extent extent;
    WalkCache<MapStrRec> walk;
};

// CAD points, lines and polylines, with the extent last computed for the map window.
class CadTable : public MapTable {
public:
    CadTable(const TableDef& def, bool restarts) : MapTable(def), m_restarts(restarts) {}
    Extent extent;
    // Walks of the CAD point and CAD line tables (each table uses its own kind).
    WalkCache<CadPntRec> point_walk;
    WalkCache<CadLinRec> line_walk;

protected:
    bool restarts_serials_on_clear() const override { return m_restarts; }

private:
    bool m_restarts;
};

class CadPolylineTable : public CadTable {
public:
    explicit CadPolylineTable(const TableDef& def) : CadTable(def, true) {}
    std::vector<std::pair<double, double>> vertices; // of the polyline read last
    int32_t vertex_cursor = 0;                       // row id of the next appended vertex, 0 none
};

class FigureTable : public MapTable {
public:
    FigureTable();
    int32_t vertex_cursor = 0;
    std::vector<int32_t> ids; // vertices of the figure read last, or figures found
    std::map<int32_t, std::unique_ptr<GenExtentEntry>> extents;
};

struct Store {
    PointTable points;
    LineTable lines;
    PolylineTable polylines;
    TextTable texts;
    CadTable cad_points;
    CadTable cad_lines;
    CadPolylineTable cad_polylines;
    MapTable hvd;
    MapTable gps;
    FigureTable figures;

    Store();
    // In the order the store creates, opens, removes and closes them.
    std::vector<MapTable*> in_order();
};

class BackgroundStore;

struct Globals {
    Globals();
    ~Globals();
    int32_t open_count = 0;
    std::unique_ptr<Store> store;
    std::unique_ptr<BackgroundStore> background;
    bool remove_on_close = true;
    bool redraw = true;
    MapRedraw* window = nullptr;
    bool read_points = true;
    bool read_lines = true;
    bool read_texts = true;
    bool read_hvd = true;
    bool read_gps = true;
    bool read_cad_points = true;
    bool read_cad_lines = true;
    std::vector<int32_t> line_search; // at most 200 ids
    struct {
        MapPlyAttr attrs{};
        int32_t id = 0;
        int32_t last_point = 0;
    } polyline;
    struct {
        GenHeadRec head{};
        int32_t id = 0;
        int32_t last_point = 0;
    } figure;
};

Globals& globals();
// The open store, null while it is closed.
inline Store* store() {
    return globals().store.get();
}
// Erase before and draw after a change?
inline bool redraw_on() {
    return globals().redraw && globals().window;
}

} // namespace geopane
