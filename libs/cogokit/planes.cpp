// Stored reference planes: the vertical plane through two points and the plane through three, and
// where a sighting from the station pierces them.

#include "libs/cogokit/cogo_math.h"
#include "libs/cogokit/cogokit.h"

using namespace cogo;

namespace {

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

Vec3 cross(const Vec3& a, const Vec3& b) {
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(const Vec3& a) {
    return std::sqrt((a.z * a.z + a.y * a.y) + a.x * a.x);
}
// Signed distance term u.P with the summation order the plane block uses.
double dot(const Vec3& u, const Vec3& p) {
    return (u.z * p.z + u.y * p.y) + u.x * p.x;
}
Vec3 as_vec(const NCogoPoint& p) {
    return Vec3{p.X, p.Y, p.Z};
}
// Returns false and leaves out untouched below 5.0e-7, so a degenerate cross product is caught
// before the division.
bool normalized(const Vec3& a, Vec3& out) {
    double l = length(a);
    if (l < 5.0e-7)
        return false;
    out = Vec3{a.x / l, a.y / l, a.z / l};
    return true;
}
bool same_point(const NCogoPoint& a, const NCogoPoint& b) {
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

struct TwoPointPlane {
    uint16_t set = 0;
    NCogoPoint origin{};
    double length = 0.0;
    double dX = 0.0;
    double dY = 0.0;
    double ux = 0.0;
    double uy = 0.0;
    double uz = 0.0; // always 0: the plane is vertical
};

// Three unit vectors, each with an offset such that dot(u, P) + d is zero at the origin: n is
// normal to the plane, w runs from p1 towards p2, and v lies in the plane square to w. e1 keeps
// the unscaled vector from p1 to p2, from which v is rebuilt when n is turned.
struct ThreePointPlane {
    uint16_t set = 0;
    NCogoPoint origin{};
    Vec3 e1{};
    Vec3 n{};
    double dn = 0.0;
    Vec3 v{};
    double dv = 0.0;
    Vec3 w{};
    double dw = 0.0;
};

TwoPointPlane g_plane2;
ThreePointPlane g_plane3;

} // namespace

int32_t NREFSet2PtBasePlane(const NCogoPoint* p1, const NCogoPoint* p2) {
    // Cleared first, so a refused call leaves no plane and NREFCalc2PtPlane then reports
    // NCOGO_E_NOT_SET.
    g_plane2.set = 0;
    const NCogoPoint a = *p1;
    const NCogoPoint b = *p2;
    if (!has_xy(a) || !has_xy(b))
        return NCOGO_E_POINT;
    if (plan_equal(a, b))
        return NCOGO_E_COINCIDENT;
    TwoPointPlane pl{};
    pl.origin = a;
    pl.dX = b.X - a.X;
    pl.dY = b.Y - a.Y;
    pl.length = std::hypot(pl.dX, pl.dY);
    pl.ux = pl.dX * (1.0 / pl.length);
    pl.uy = pl.dY * (1.0 / pl.length);
    pl.uz = 0.0;
    pl.set = 1;
    g_plane2 = pl;
    return has_z(a) ? NCOGO_OK : NCOGO_W_INCOMPLETE;
}

// Finds the distance along the line in plan first, then carries the height along the sighting. The
// markers go out before the checks, so an early return, even one with NCOGO_OK, leaves
// NCOGO_NO_VALUE in the results.
int32_t NREFCalc2PtPlane(int32_t ha, int32_t zenith, const NCogoPoint* station, double height,
                         NCogoPoint* out, double* along, double* up) {
    const TwoPointPlane& pl = g_plane2;
    const NCogoPoint st = *station;
    int32_t r = has_z(pl.origin) ? NCOGO_OK : NCOGO_W_INCOMPLETE;
    *out = NCogoPoint{NCOGO_NO_VALUE, NCOGO_NO_VALUE, NCOGO_NO_VALUE, NCOGO_XYZ};
    *along = NCOGO_NO_VALUE;
    *up = NCOGO_NO_VALUE;
    if (!pl.set)
        return NCOGO_E_NOT_SET;
    double hS = st.Z + height;
    double sx = st.X - pl.origin.X;
    double sy = st.Y - pl.origin.Y;
    // c is the station's plan distance from the line times the line's length; near zero the
    // instrument stands in the plane.
    double c = pl.dY * sx - pl.dX * sy;
    if (std::fabs(c) < 5.0e-7)
        return NCOGO_E_GEOMETRY;
    int64_t h = ha;
    int64_t z = wrap(zenith);
    // A vertical sighting pierces the plane nowhere useful; not an error.
    if (z == 0 || z == kHalf)
        return r;
    if (z >= kHalf) {
        h = (h + kHalf) % kFull;
        z = kFull - z;
    }
    // The tangent has no finite value at a quarter turn, so a level sighting skips the slope term.
    const bool level = z == kQuarter;
    double th = to_rad(h);
    double t = level ? 0.0 : std::tan(to_rad(z));
    // This is the sine of the angle between the sighting and the line, near zero when they run
    // parallel.
    double den = pl.ux * std::sin(th) - pl.uy * std::cos(th);
    if (std::fabs(den) < 5.0e-7)
        return r;
    // For a line along X from (0,0), a station at (4,-3) and a sighting along Y, den is 1 and a is
    // 4.
    double a = (std::sin(th) * sx - std::cos(th) * sy) / den;
    double u = 0.0;
    if (has_z(pl.origin)) {
        u = hS - pl.origin.Z;
        if (!level)
            u += (pl.uy * sx - pl.ux * sy) / (den * t);
    }
    NCogoPoint o{};
    o.flags = NCOGO_XYZ;
    o.X = a / pl.length * pl.dX + pl.origin.X;
    o.Y = a / pl.length * pl.dY + pl.origin.Y;
    if (has_z(pl.origin)) {
        o.Z = u + pl.origin.Z;
    } else {
        o.Z = hS;
        if (!level) {
            double hd = std::hypot(o.X - st.X, o.Y - st.Y);
            // Tells whether the point lies ahead of the station or behind it, since hd has no
            // sign. Behind it the height follows the sight line extended backwards, as the signed
            // term does when the origin has a height.
            double q = (o.X - st.X) * std::cos(th) + (o.Y - st.Y) * std::sin(th);
            o.Z = q < 0.0 ? hS - hd / t : hS + hd / t;
        }
    }
    *out = o;
    *along = a;
    *up = u;
    return r;
}

int32_t NREFSet3PtBasePlane(const NCogoPoint* p1, const NCogoPoint* p2, const NCogoPoint* p3) {
    g_plane3.set = 0;
    const NCogoPoint a = *p1;
    const NCogoPoint b = *p2;
    if (!is_complete(a) || !is_complete(b))
        return NCOGO_E_POINT;
    NCogoPoint c{};
    if (p3 != nullptr) {
        c = *p3;
        if (!is_complete(c))
            return NCOGO_E_POINT;
    } else {
        // Without a third point the plane is the vertical one through p1 and p2.
        c = b;
        c.Z += 1.0;
    }
    if (same_point(a, b) || same_point(b, c) || same_point(c, a))
        return NCOGO_E_COINCIDENT;
    ThreePointPlane pl{};
    Vec3 pa = as_vec(a);
    pl.e1 = Vec3{b.X - a.X, b.Y - a.Y, b.Z - a.Z};
    Vec3 e2{c.X - b.X, c.Y - b.Y, c.Z - b.Z};
    // The length of this cross product is twice the triangle's area, so three points on one line
    // fail here.
    if (!normalized(cross(pl.e1, e2), pl.n))
        return NCOGO_E_GEOMETRY;
    pl.dn = -dot(pl.n, pa);
    if (!normalized(cross(pl.n, pl.e1), pl.v))
        return NCOGO_E_GEOMETRY;
    pl.dv = -dot(pl.v, pa);
    if (!normalized(cross(pl.v, pl.n), pl.w))
        return NCOGO_E_GEOMETRY;
    pl.dw = -dot(pl.w, pa);
    pl.origin = a;
    pl.set = 1;
    g_plane3 = pl;
    return NCOGO_OK;
}

// Callers must test out for NCOGO_NO_VALUE, as NCOGO_OK also covers a sighting that misses the
// plane.
int32_t NREFCalc3PtPlane(int32_t ha, int32_t zenith, const NCogoPoint* station, double height,
                         NCogoPoint* out, double* alongW, double* alongV) {
    const NCogoPoint st = *station;
    *out = NCogoPoint{NCOGO_NO_VALUE, NCOGO_NO_VALUE, NCOGO_NO_VALUE, NCOGO_XYZ};
    *alongW = NCOGO_NO_VALUE;
    *alongV = NCOGO_NO_VALUE;
    if (!g_plane3.set)
        return NCOGO_E_NOT_SET;
    ThreePointPlane& pl = g_plane3;
    Vec3 S{st.X, st.Y, st.Z + height};
    double s = dot(pl.n, S) + pl.dn;
    if (std::fabs(s) < 5.0e-7)
        return NCOGO_E_GEOMETRY;
    if (s < 0.0) {
        // Turn the stored plane to face the station; later calls keep the turned plane.
        Vec3 pa = as_vec(pl.origin);
        // w needs no rebuilding: n and v both turn round, which leaves their cross product as it
        // was. The sign of alongV therefore depends on the station's side, that of alongW does
        // not.
        pl.n = Vec3{-pl.n.x, -pl.n.y, -pl.n.z};
        pl.dn = -dot(pl.n, pa);
        normalized(cross(pl.n, pl.e1), pl.v);
        pl.dv = -dot(pl.v, pa);
    }
    Sighting f = fold_face(ha, zenith);
    double a = to_rad(f.ha);
    double z = to_rad(f.zenith);
    Vec3 d{std::sin(z) * std::cos(a), std::sin(z) * std::sin(a), std::cos(z)};
    double den = (pl.n.y * d.y + pl.n.z * d.z) + pl.n.x * d.x;
    // Parallel to the plane or pointing away from it: no pierce point, not an error.
    if (den > -5.0e-7)
        return NCOGO_OK;
    // n faces the instrument, so den is negative on the way to the plane. An instrument 10 from
    // the plane, sighting 60 degrees off the perpendicular, has den = -0.5 and k = 20.
    double k = (dot(pl.n, S) + pl.dn) / (-den);
    Vec3 p{S.x + k * d.x, S.y + k * d.y, S.z + k * d.z};
    *out = NCogoPoint{p.x, p.y, p.z, NCOGO_XYZ};
    *alongW = dot(pl.w, p) + pl.dw;
    *alongV = dot(pl.v, p) + pl.dv;
    return NCOGO_OK;
}
