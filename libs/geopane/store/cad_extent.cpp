// The extent of a CAD table, as the map window's fit-all merges it: scanned while the table's
// changed flag is set, else the cached one.

#include "libs/geopane/store/cad_ops.h"
#include "libs/geopane/store/element_ids.h"

#include <utility>
#include <vector>

namespace geopane {
namespace {

// Running extremes of the points added so far. The flags mark whether an axis has a value yet, so
// the zeros of a fresh Extent never count as coordinates.
struct Bounds {
    bool any_x = false, any_y = false;
    Extent e;
    static void add(double v, bool& any, double& max, double& min) {
        if (!any) {
            any = true;
            max = min = v;
        } else if (v > max) {
            max = v;
        } else if (v < min) {
            min = v;
        }
    }
    void add(double x, double y) {
        add(x, any_x, e.max_x, e.min_x);
        add(y, any_y, e.max_y, e.min_y);
    }
};

// The coordinates a row adds: CAD points (156, 157), both ends of a CAD line, a polyline's
// vertex row (header rows add none).
bool row_points(const CadTable& t, const TCeDBRecord& r, std::vector<std::pair<double, double>>& out) {
    out.clear();
    // Fetches one coordinate, or answers false if the record lacks that property.
    auto real = [&](WORD n, double& v) {
        const TCeDBProp* p = r.Find(n);
        if (!p)
            return false;
        v = p->GetReal();
        return true;
    };
    double a = 0, b = 0, c = 0, d = 0;
    switch (t.id_number()) {
    case 155:
        if (!real(156, a) || !real(157, b))
            return false;
        out.emplace_back(a, b);
        return true;
    case 161:
        if (!real(162, a) || !real(163, b) || !real(164, c) || !real(165, d))
            return false;
        out.emplace_back(a, b);
        out.emplace_back(c, d);
        return true;
    default: {
        const TCeDBProp* row = r.Find(171);
        if (!row)
            return false;
        // Header rows hold packed attribute words under 172 and 173, so they must be skipped
        // before those are read as coordinates.
        if (is_header_row(row->GetInt()))
            return true;
        if (!real(172, a) || !real(173, b))
            return false;
        out.emplace_back(a, b);
        return true;
    }
    }
}

} // namespace

// Answers -2 for a closed table, -3 for an empty one and -4 if the first row cannot be reached. A
// scan moves the table's current record and refills its scratch record, so callers must seek again
// afterwards.
int cad_extent(CadTable& t, Extent& out) {
    out = Extent{};
    if (!t.is_open())
        return -2;
    if (t.db().GetRecordCount() == 0)
        return -3;
    // The scan below refreshes the cached extent but does not clear this flag itself.
    if (!t.changed) {
        out = t.extent;
        return 0;
    }
    if (t.top(0) != 0)
        return -4;
    bool polylines = t.id_number() == 171;
    Bounds b;
    std::vector<std::pair<double, double>> points;
    bool first = true;
    do {
        TCeDBRecord& r = t.scratch();
        // A bad row ends the scan with the cache untouched. Points and lines answer -5 for the
        // first row and -6 for a later one; polylines answer -5 for both.
        if (!t.read(r) || !row_points(t, r, points))
            return polylines ? -5 : (first ? -5 : -6);
        for (const auto& [x, y] : points)
            b.add(x, y);
        first = false;
    } while (t.next() == 0);
    // Rows were read but all were headers, so there is no vertex to measure.
    if (polylines && !b.any_x)
        return -1;
    t.extent = b.e;
    out = b.e;
    return 0;
}

int get_cad_extent(int32_t kind, Extent& out) {
    out = Extent{};
    Store* s = store();
    if (!s)
        return -2;
    switch (kind) {
    case 5:
        return cad_extent(s->cad_points, out);
    case 6:
        return cad_extent(s->cad_lines, out);
    case 7:
        return cad_extent(s->cad_polylines, out);
    default:
        return -2;
    }
}

} // namespace geopane
