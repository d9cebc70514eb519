// Points that cannot be sighted directly: two-point target, round objects, corners, line points.

#include <utility>

#include "libs/cogokit/cogo_internal.h"
#include "libs/cogokit/cogo_math.h"
#include "libs/cogokit/cogokit.h"

using namespace cogo;

namespace {

// The corner and line functions end by observing their point from the instrument station, which
// this library does not know. The computed point is still handed back; the observation fields
// get the markers and the step reports -1, so no caller mistakes zeros for a sighting.
int32_t finish_without_station(double x, double y, double z, NCogoAngDist* obs, NCogoPoint* out) {
    obs->azimuth = NCOGO_NO_ANGLE;
    obs->zenith = NCOGO_NO_ANGLE;
    obs->slope_dist = NCOGO_NO_VALUE;
    *out = NCogoPoint{x, y, z, NCOGO_XYZ};
    return NCOGO_E_ARG;
}

} // namespace

// Carries the line from a through b on past b by the extension, heights included; a negative
// extension goes back towards a. The points are copied first, so out may be the same record as a
// or b.
int32_t NCalc2PtTarget(const NCogoPoint* a, const NCogoPoint* b, double spacing, double extension,
                       double* measured, NCogoPoint* out) {
    if (!is_complete(*a) || !is_complete(*b))
        return NCOGO_E_POINT;
    if (spacing < 0.0)
        return NCOGO_E_ARG;
    const NCogoPoint pa = *a;
    const NCogoPoint pb = *b;
    double dx = pb.X - pa.X;
    double dy = pb.Y - pa.Y;
    double dz = pb.Z - pa.Z;
    double L = std::sqrt((dz * dz + dy * dy) + dx * dx);
    if (L == 0.0)
        return NCOGO_E_COINCIDENT;
    NCogoPoint o = pb;
    if (extension != 0.0) {
        // With zero spacing the measured length is the divisor, which makes the step exactly as
        // long as the extension: a at (0,0,0), b at (0,0,2) and 0.5 give (0,0,2.5).
        double D = spacing == 0.0 ? L : spacing;
        double k = 1.0 / D;
        o.X = pb.X + dx * k * extension;
        o.Y = pb.Y + dy * k * extension;
        o.Z = pb.Z + dz * (k * extension);
    }
    o.flags = NCOGO_XYZ;
    *measured = L;
    *out = o;
    return NCOGO_OK;
}

// Finds the circle that touches both tangent sightings and has its near side at the rim sighting.
// T is solved from the rim distance and R from T; the centre is then reached by going T along the
// left tangent and R square to it.
int32_t NCalcOfsCircle(const NCogoAngDist* rim, double /*spare1*/, int32_t leftHA, int32_t leftZenith,
                       int32_t rightHA, int32_t rightZenith, const NCogoPoint* station, double /*spare2*/,
                       NCogoAngDist* obs, NCogoPoint* centre, double* radius) {
    int64_t h[3] = {rim->azimuth, leftHA, rightHA};
    const int64_t z[3] = {wrap(rim->zenith), wrap(leftZenith), wrap(rightZenith)};
    for (int64_t zi : z) {
        if (zi == 0 || zi == kHalf)
            return NCOGO_E_POINT;
    }
    for (int i = 0; i < 3; ++i) {
        // A zenith past the half turn is a face 2 reading, whose horizontal circle is a half turn
        // off.
        if (z[i] >= kHalf)
            h[i] = (h[i] + kHalf) % kFull;
    }
    h[1] = normalize(h[1]);
    h[2] = normalize(h[2]);
    int64_t d = h[1] > h[2] ? h[1] - h[2] : h[2] - h[1];
    // Takes the short way round: 350 and 10 degrees differ by 340, which becomes 20. Zero or a
    // half turn is refused next, because S32 would vanish and it is a divisor below.
    if (d > kHalf)
        d = kFull - d;
    if (d % kHalf == 0)
        return NCOGO_E_GEOMETRY;

    double h1 = unit_to_rad(h[0]);
    double h2 = unit_to_rad(h[1]);
    double h3 = unit_to_rad(h[2]);
    // Tangents may come in either order; h2 becomes the left one seen from the station.
    if (std::sin(h3 - h2) < 0.0)
        std::swap(h2, h3);
    double S12 = std::sin(h1 - h2);
    double S31 = std::sin(h3 - h1);
    double S32 = std::sin(h3 - h2);
    double delta = h3 - h2;
    // D turns negative when the rim sighting lies outside the tangents, such as 40 degrees off the
    // middle of tangents 30 degrees to each side.
    double D = (S31 + S12) * (S31 + S12) - S32 * S32;
    if (D < 0.0)
        return NCOGO_E_POINT;
    // T: distance from the station to where the left tangent touches the circle.
    double T = (std::sqrt(D) + S31 + S12) * (1.0 / S32) * rim->horiz_dist;
    // Tangents 30 degrees either side of a rim point 10 away give D = 0.25, T = 17.32 and R = 10,
    // so the centre is 20 from the station. The negative root would put the rim point on the far
    // side of a smaller circle.
    double R = (1.0 - std::cos(delta)) * (1.0 / S32) * T;
    const NCogoPoint st = *station;
    *radius = R;
    // Z is left as the caller's record holds it and is used for the observation below.
    centre->X = st.X + T * std::cos(h2) - R * std::sin(h2);
    centre->Y = st.Y + R * std::cos(h2) + T * std::sin(h2);
    centre->flags = NCOGO_XYZ;

    NCogoAngDist toCentre{};
    const NCogoPoint c = *centre;
    int32_t r = NCogoCoordToAngDist(&st, &c, &toCentre);
    if (r == NCOGO_E_POINT)
        return r;
    obs->azimuth = toCentre.azimuth;
    obs->zenith = toCentre.zenith;
    obs->slope_dist = toCentre.slope_dist;
    return r;
}

int32_t NCalcOfsCorner3Pt(const NCogoPoint* a, const NCogoPoint* b, const NCogoPoint* c, double /*spare*/,
                          NCogoAngDist* obs, NCogoPoint* out, double /*h*/) {
    if (!is_complete(*c))
        return NCOGO_E_POINT;
    const NCogoPoint pa = *a;
    const NCogoPoint pb = *b;
    const NCogoPoint pc = *c;
    double dx = pb.X - pa.X;
    double dy = pb.Y - pa.Y;
    double L = std::sqrt(dy * dy + dx * dx);
    if (L == 0.0)
        return NCOGO_E_COINCIDENT;
    double ux = dx * (1.0 / L);
    double uy = dy * (1.0 / L);
    // t is the distance from a to the foot of the perpendicular from c. With a (0,0), b (10,0) and
    // c (4,3), t is 4 and the corner is (4,0) at the height of c.
    double t = (pc.Y - pa.Y) * uy + (pc.X - pa.X) * ux;
    return finish_without_station(pa.X + t * ux, pa.Y + t * uy, pc.Z, obs, out);
}

int32_t NCalcOfsCorner4Pt(const NCogoPoint* a, const NCogoPoint* b, const NCogoPoint* c, const NCogoPoint* d,
                          double /*spare*/, NCogoAngDist* obs, NCogoPoint* out, double /*h*/) {
    const NCogoPoint pa = *a;
    const NCogoPoint pb = *b;
    const NCogoPoint pc = *c;
    const NCogoPoint pd = *d;
    if (two_line_intersection(pa.X, pa.Y, pb.X, pb.Y, pc.X, pc.Y, pd.X, pd.Y, *out) != NCOGO_OK)
        return NCOGO_E_GEOMETRY;
    if (!is_complete(pd))
        return NCOGO_E_POINT;
    double L1 = std::hypot(pb.X - pa.X, pb.Y - pa.Y);
    double L2 = std::hypot(pd.X - pc.X, pd.Y - pc.Y);
    if (L1 == 0.0 || L2 == 0.0)
        return NCOGO_E_COINCIDENT;
    double ux = (pb.X - pa.X) / L1;
    double uy = (pb.Y - pa.Y) / L1;
    double vx = (pd.X - pc.X) / L2;
    double vy = (pd.Y - pc.Y) / L2;
    // The divisor is the sine of the angle between the lines, zero when they are parallel. With a
    // (0,0), b (10,0), c (4,3) and d (4,8), t is 4 and the corner is (4,0) at the height of d. The
    // lines count as endless, so the corner may lie outside both pairs.
    double t = ((pc.X - pa.X) * vy - (pc.Y - pa.Y) * vx) / (vy * ux - vx * uy);
    return finish_without_station(pa.X + t * ux, pa.Y + t * uy, pd.Z, obs, out);
}

// Pierces the vertical plane through the two points with the sighting, then takes the height from
// the line and not from the sighting. It stores that plane through NREFSet2PtBasePlane, so a
// two-point plane set earlier is lost.
int32_t NCalcOfsLineHA(const NCogoPoint* p1, const NCogoPoint* p2, int32_t ha, int32_t zenith,
                       const NCogoPoint* station, double height, NCogoAngDist* obs, NCogoPoint* out,
                       double /*h*/) {
    const NCogoPoint a = *p1;
    const NCogoPoint b = *p2;
    if (!has_xy(a) || !has_xy(b))
        return NCOGO_E_POINT;
    if (plan_equal(a, b))
        return NCOGO_E_COINCIDENT;
    if (!is_complete(b))
        return NCOGO_E_POINT;
    double dx = b.X - a.X;
    double dy = b.Y - a.Y;
    double dz = b.Z - a.Z;
    double L = std::sqrt((dz * dz + dy * dy) + dx * dx);
    double ux = dx / L;
    double uy = dy / L;
    double uz = dz / L;
    double g = ux * ux + uy * uy;
    if (g == 0.0)
        return NCOGO_E_GEOMETRY;
    int32_t r = NREFSet2PtBasePlane(&a, &b);
    if (r != NCOGO_OK && r != NCOGO_W_INCOMPLETE)
        return r;
    NCogoPoint hit{};
    double along = 0.0;
    double up = 0.0;
    r = NREFCalc2PtPlane(ha, zenith, station, height, &hit, &along, &up);
    if (r == NCOGO_E_NOT_SET || r == NCOGO_E_GEOMETRY)
        return NCOGO_E_GEOMETRY;
    // A vertical sighting or one parallel to the plane pierces nothing: no point to report.
    if (hit.X == NCOGO_NO_VALUE && hit.Y == NCOGO_NO_VALUE)
        return NCOGO_E_GEOMETRY;
    double e = hit.X - b.X;
    double f = hit.Y - b.Y;
    // The hit lies on the line in plan, so the two products agree in sign; one is zero when the
    // line runs along an axis.
    bool behind = (b.X - a.X) * e < 0.0 || (b.Y - a.Y) * f < 0.0;
    // Dividing by sqrt(g) turns a plan distance into a distance along the sloping line: direction
    // (0.8, 0, 0.6) and 4 in plan give s = 5, a rise of 3.
    double s = std::sqrt(e * e + f * f) / std::sqrt(g);
    if (behind)
        s = -s;
    return finish_without_station(b.X + s * ux, b.Y + s * uy, b.Z + s * uz, obs, out);
}
