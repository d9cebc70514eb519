// The stored base line: a point's distance along it, offset across it and height above its grade.

#include "libs/cogokit/cogo_math.h"
#include "libs/cogokit/cogokit.h"

using namespace cogo;

namespace {

struct BaseLine {
    uint16_t set = 0;
    NCogoPoint first{};
    NCogoPoint second{};
    double length = 0.0;
    double ux = 0.0;
    double uy = 0.0;
};

BaseLine g_line;

} // namespace

int32_t NREFSetBaseLine(const NCogoPoint* p1, const NCogoPoint* p2) {
    // A refused call leaves no line stored; set comes back only after the other fields are filled.
    g_line.set = 0;
    NCogoPoint a = *p1;
    NCogoPoint b = *p2;
    if (!has_xy(a) || !has_xy(b))
        return NCOGO_E_POINT;
    if (plan_equal(a, b))
        return NCOGO_E_COINCIDENT;
    // One known height makes the line level at that height.
    if (has_z(a) && !has_z(b))
        b.Z = a.Z;
    else if (has_z(b) && !has_z(a))
        a.Z = b.Z;
    // One height is enough for the test, as the other end has just been filled from it.
    if (has_z(a) || has_z(b)) {
        a.flags = b.flags = NCOGO_XYZ;
    } else {
        a.Z = b.Z = 0.0;
        a.flags = b.flags = NCOGO_XY;
    }
    double dX = b.X - a.X;
    double dY = b.Y - a.Y;
    double L = std::hypot(dX, dY);
    g_line.first = a;
    g_line.second = b;
    g_line.length = L;
    g_line.ux = dX * (1.0 / L);
    g_line.uy = dY * (1.0 / L);
    g_line.set = 1;
    return NCOGO_OK;
}

int32_t NREFCalc(const NCogoPoint* p, NREFPosition* out) {
    if (!g_line.set)
        return NCOGO_E_NOT_SET;
    const NCogoPoint q = *p;
    if (!has_xy(q))
        return NCOGO_E_POINT;
    const BaseLine& l = g_line;
    double dx = q.X - l.first.X;
    double dy = q.Y - l.first.Y;
    NREFPosition r{};
    // For a line from (0,0) to (10,0) the point (4,3) gives along 4 and across 3; a point on the
    // other side has a negative across. Along is negative before the first point and may exceed
    // the line's length.
    r.along = l.uy * dy + l.ux * dx;
    r.across = -(l.uy * dx - l.ux * dy);
    r.foot.X = l.first.X + r.along * l.ux;
    r.foot.Y = l.first.Y + r.along * l.uy;
    if (!has_z(q) || !has_z(l.first)) {
        r.foot.flags = NCOGO_XY;
        r.foot.Z = 0.0;
        r.height_diff = 0.0;
    } else {
        // The grade runs on past both ends. Heights 100 and 102 over a length of 10 give 100.8 at
        // along 4, so a point at 101 has a height_diff of 0.2.
        r.foot.Z = (l.second.Z - l.first.Z) / l.length * r.along + l.first.Z;
        r.foot.flags = NCOGO_XYZ;
        r.height_diff = q.Z - r.foot.Z;
    }
    *out = r;
    return NCOGO_OK;
}
