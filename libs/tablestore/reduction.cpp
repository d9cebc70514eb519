/*
 * Turns a total-station sighting into map coordinates in two stages. set_orientation looks up the
 * station and backsight and keeps their azimuth in the shared state; compute_xyz then reads that
 * orientation and the vertical mode, so it depends on an earlier set-up. level_fifty_metres gives
 * compute_xyz its inputs when no distance was measured.
 */
#include "libs/tablestore/reduction.h"

#include "libs/tablestore/state.h"

#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/prefstore/prefstore.h"
#include "outside/mathkit/mathkit.h"

#include <cmath>

namespace olza::tablestore {
namespace {

struct MapPlace {
    bool found = false;
    int32_t id = 0;
    MapPntRec rec{};
};

// Both lookups have to succeed. On failure the id goes back to 0, as the first lookup may already
// have filled it, and nothing is selected.
MapPlace find_point(int number, bool highlight) {
    MapPlace p;
    if (MapdbPnt_GetId(number, &p.id) != 0 || MapdbPnt_Get(p.id, &p.rec) != 0) {
        p.id = 0;
        return p;
    }
    p.found = true;
    if (highlight)
        MapWin_SetSelId(1, &p.id);
    return p;
}

double round_mm(double v, int method) {
    Calc_marrtn(3, method, &v);
    return v;
}

} // namespace

void set_orientation(int station, int backsight, double reading, bool highlight) {
    State& s = state();
    Orientation& o = s.orientation;
    // Cleared first, so that nothing of the previous station survives a set-up that fails.
    o = Orientation{};
    const MapPlace st = find_point(station, highlight);
    const MapPlace bs = find_point(backsight, highlight);
    if (st.found) {
        o.stationId = st.id;
        o.stationX = st.rec.x;
        o.stationY = st.rec.y;
        // An unknown height counts as 0, so the heights of sighted points are then relative to the
        // station.
        o.stationZ = st.rec.zKnown ? st.rec.z : 0.0;
    }
    if (bs.found) {
        o.backsightX = bs.rec.x;
        o.backsightY = bs.rec.y;
    }
    o.backsightReading = reading;
    Calc_dmsrad(&o.backsightReading);
    double distance = 0;
    Calc_larecsub(o.stationX, o.stationY, o.backsightX, o.backsightY, &distance, &o.azimuth);
    Calc_radnorm(&o.azimuth);
    // Points off the map or on top of each other give no direction: better no points than
    // points turned about an unknown azimuth or placed about (0, 0).
    o.stationSet = st.found && bs.found && distance > 0;
    if (highlight) {
        s.chain = s.saved;
    } else {
        // The running chain keeps its count and last point here.
        s.chain.figureMode = s.saved.figureMode;
        s.chain.figureId = s.saved.figureId;
    }
}

// The pair gives compute_xyz a horizontal distance of 50 and a height difference of 0 in either
// mode.
void level_fifty_metres(double* vertical, double* slopeDistance) {
    *vertical = state().verticalMode == 1 ? 0.0 : 90.0;
    *slopeDistance = 50.0;
}

Xyz compute_xyz(double instrumentHeight, double targetHeight, double horizontal, double vertical,
                double slopeDistance) {
    const State& s = state();
    const Orientation& o = s.orientation;
    double azimuth = horizontal;
    Calc_dmsrad(&azimuth);
    // Turns the circle reading into a map azimuth: with the backsight read at 10 degrees and lying
    // at azimuth 30, a reading of 100 gives 120. The result can be negative or exceed a full turn,
    // hence the normalising.
    azimuth = azimuth - o.backsightReading + o.azimuth;
    Calc_radnorm(&azimuth);

    double v = vertical;
    Calc_dmsrad(&v);
    double hd = 0, vd = 0;
    if (s.verticalMode == 1) {
        hd = std::cos(v) * slopeDistance;
        vd = std::sin(v) * slopeDistance;
    } else {
        hd = std::sin(v) * slopeDistance;
        vd = std::cos(v) * slopeDistance;
    }
    const int method = GetIntJkn(u"DisHoho");
    // Both lengths are rounded before they enter the coordinates, first by the method from the
    // settings, then by method 1.
    hd = round_mm(round_mm(hd, method), 1);
    vd = round_mm(round_mm(vd, method), 1);

    Xyz r;
    // X runs along azimuth 0 and Y along 90 degrees: from (1000, 1000), 10 m at azimuth 90 gives
    // (1000, 1010).
    r.x = round_mm(o.stationX + std::cos(azimuth) * hd, 1);
    r.y = round_mm(o.stationY + std::sin(azimuth) * hd, 1);
    r.z = round_mm(o.stationZ + vd + instrumentHeight - targetHeight, 1);
    return r;
}

} // namespace olza::tablestore
