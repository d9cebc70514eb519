// Coordinates to observations and back, offsets from a two-point line, grade from two distances.

#include "libs/cogokit/cogo_math.h"
#include "libs/cogokit/cogokit.h"

using namespace cogo;

int32_t NCogoCoordToAngDist(const NCogoPoint* from, const NCogoPoint* to, NCogoAngDist* out) {
    if (!has_xy(*from) || !has_xy(*to))
        return NCOGO_E_POINT;
    NCogoPoint p = *from;
    NCogoPoint q = *to;
    Distances d = distances(p, q);
    NCogoAngDist r{};
    r.slope_dist = d.slope;
    r.horiz_dist = d.horiz;
    r.height_diff = d.height;
    r.zenith = zenith(p, q);
    r.azimuth = azimuth(p, q);
    *out = r;
    // Coinciding plan positions still fill every field.
    return r.azimuth == NCOGO_NO_ANGLE ? NCOGO_E_COINCIDENT : NCOGO_OK;
}

int32_t NCogoAngDistToCoord(const NCogoPoint* from, const NCogoAngDist* obs, NCogoPoint* out) {
    if (!has_xy(*from))
        return NCOGO_E_POINT;
    NCogoPoint p = *from;
    int64_t a = obs->azimuth;
    double d = obs->horiz_dist;
    // A negative distance is walked backwards: -5 at azimuth a becomes 5 at a plus half a circle.
    // The sum is kept in 64 bits, so it cannot overflow the 32-bit azimuth.
    if (d < 0.0) {
        d = -d;
        a += kHalf;
    }
    double t = to_rad(a);
    NCogoPoint r{};
    r.X = p.X + std::cos(t) * d;
    r.Y = p.Y + std::sin(t) * d;
    // Without a height at the start, the observed height difference is dropped and the result is a
    // plan position only.
    if (has_z(p)) {
        r.Z = p.Z + obs->height_diff;
        r.flags = NCOGO_XYZ;
    } else {
        r.Z = 0.0;
        r.flags = NCOGO_XY;
    }
    *out = r;
    return NCOGO_OK;
}

int32_t NCogoOffsetToCoord(const NCogoPoint* start, const NCogoPoint* end, double along, double across,
                           NCogoPoint* out) {
    if (!has_xy(*start) || !has_xy(*end))
        return NCOGO_E_POINT;
    // Equal plan positions must be turned away here, because 1.0 / L below needs a base line with
    // length.
    if (plan_equal(*start, *end))
        return NCOGO_E_COINCIDENT;
    // Copies first: `out` may be either input.
    const NCogoPoint s = *start;
    const NCogoPoint e = *end;
    bool withHeight = true;
    double z1 = 0.0;
    double z2 = 0.0;
    // If just one end has a height, both z1 and z2 take it, so the line counts as level.
    if (has_z(s) && has_z(e)) {
        z1 = s.Z;
        z2 = e.Z;
    } else if (has_z(s)) {
        z1 = z2 = s.Z;
    } else if (has_z(e)) {
        z1 = z2 = e.Z;
    } else {
        withHeight = false;
    }
    double L = std::hypot(e.X - s.X, e.Y - s.Y);
    double inv = 1.0 / L;
    double c = (e.X - s.X) * inv;
    double sn = (e.Y - s.Y) * inv;
    NCogoPoint r{};
    // (c, sn) is the unit vector along the line and (-sn, c) the one across it. From (0, 0) toward
    // (10, 0), along 4 and across 2 give (4, 2).
    r.X = (c * along + s.X) - sn * across;
    r.Y = (sn * along + c * across) + s.Y;
    if (withHeight) {
        // The grade runs on past both ends: heights 100 and 102 over L = 10 give 103 at along 15.
        r.Z = ((z2 - z1) / L) * along + z1;
        r.flags = NCOGO_XYZ;
    } else {
        r.Z = 0.0;
        r.flags = NCOGO_XY;
    }
    *out = r;
    return NCOGO_OK;
}

void NCogoCalcSlopeByDist(double run, double rise, double result[2]) {
    // A rise of 2 over a run of 50 gives 4 percent and n = 25; opposite signs make both results
    // negative.
    result[0] = run == 0.0 ? NCOGO_NO_VALUE : rise / run * 100.0;
    result[1] = rise == 0.0 ? NCOGO_NO_VALUE : run / rise;
}
