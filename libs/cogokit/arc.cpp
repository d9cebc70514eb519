// The stored reference arc: three ways to define it, its parameters, positions relative to it.

#include <cstdlib>

#include "libs/cogokit/cogo_internal.h"
#include "libs/cogokit/cogo_math.h"
#include "libs/cogokit/cogokit.h"

using namespace cogo;

namespace {

struct ArcBlock {
    uint16_t set = 0;
    NCogoPoint start{};
    NCogoPoint end{};
    int32_t start_dir = 0;
    int32_t end_dir = 0;
    double radius = 0.0;
    double arc_length = 0.0;
    int32_t central_angle = 0;
    double centre_x = 0.0;
    double centre_y = 0.0;
    int32_t radial_dir = 0; // from the centre to the start point
    uint16_t interpolate_height = 0;
};

// One definition for the whole process, as the interface promises.
ArcBlock g_arc;

int32_t central_angle_of(double arcLength, double radius) {
    return static_cast<int32_t>(trunc_to_int(arcLength / radius * 10368000.0 * (1.0 / kPi)));
}

// Direction from the centre to the start point: the start direction turned a quarter circle
// away from the side the curve turns to.
int32_t radial_direction(int64_t startDir, double radius) {
    return static_cast<int32_t>(((radius < 0.0 ? startDir : startDir - kHalf) + 25920000) % kFull);
}

void place_centre(ArcBlock& arc) {
    double R = unit_to_rad(arc.radial_dir);
    double r = std::fabs(arc.radius);
    arc.centre_x = arc.start.X - r * std::cos(R);
    arc.centre_y = arc.start.Y - r * std::sin(R);
}

} // namespace

int32_t NREFSetArcByCoord(const NCogoPoint* start, const NCogoPoint* end, int32_t startDir, int32_t endDir) {
    g_arc.set = 0;
    const NCogoPoint s = *start;
    const NCogoPoint e = *end;
    if (!has_xy(s) || !has_xy(e))
        return NCOGO_E_POINT;
    if (plan_equal(s, e))
        return NCOGO_E_COINCIDENT;
    int64_t a = wrap(startDir);
    int64_t b = wrap(endDir);
    if (a == b)
        return NCOGO_E_GEOMETRY;

    ArcBlock arc = g_arc;
    arc.start = s;
    arc.end = e;
    arc.start_dir = static_cast<int32_t>(a);
    arc.end_dir = static_cast<int32_t>(b);
    double bx = std::cos(unit_to_rad(b));
    double by = std::sin(unit_to_rad(b));
    double dX = e.X - s.X;
    double dY = e.Y - s.Y;
    NCogoPoint I{};
    double Ex = 0.0;
    double Ey = 0.0;
    if (std::llabs(a - b) == kHalf) {
        // Semicircle: the normal at the start meets the end tangent at the far end of the diameter.
        double n = unit_to_rad(a + kQuarter);
        two_line_intersection(s.X, s.Y, s.X + std::cos(n), s.Y + std::sin(n), e.X, e.Y, e.X + bx, e.Y + by,
                              I);
        // V: how far the end lies right of the start tangent. An end on that line fits no
        // semicircle (the library's smallness limit for plan distances decides).
        double V = dY * std::sin(n) + dX * std::cos(n);
        if (std::fabs(V) < 5.0e-7)
            return NCOGO_E_GEOMETRY;
        arc.radius = (V / std::fabs(V)) * (std::hypot(I.X - s.X, I.Y - s.Y) * 0.5);
        arc.centre_x = (I.X + s.X) * 0.5;
        arc.centre_y = (I.Y + s.Y) * 0.5;
        arc.arc_length = std::fabs(arc.radius * kPi);
        arc.central_angle = arc.radius < 0.0 ? -NCOGO_HALF_CIRCLE : NCOGO_HALF_CIRCLE;
        Ex = I.X;
        Ey = I.Y;
    } else {
        double ar = unit_to_rad(a);
        two_line_intersection(s.X, s.Y, s.X + std::cos(ar), s.Y + std::sin(ar), e.X, e.Y, e.X + bx, e.Y + by,
                              I);
        double T = std::hypot(I.X - s.X, I.Y - s.Y);
        int64_t deflection = (b - a + kFull) % kFull;
        int64_t h = (kHalf - deflection) / 2;
        arc.radius = std::tan(static_cast<double>(h) * kPi / 10368000.0) * T;
        // An end tangent through the start point gives no curve to follow.
        if (!(std::fabs(arc.radius) > 0.0) || !std::isfinite(arc.radius))
            return NCOGO_E_GEOMETRY;
        int64_t D = arc.radius >= 0.0 ? deflection : (a - b + kFull) % kFull;
        arc.arc_length = static_cast<double>(D) * (std::fabs(arc.radius) * 2.0 * kPi) * (1.0 / 20736000.0);
        arc.central_angle = central_angle_of(arc.arc_length, arc.radius);
    }
    arc.radial_dir = radial_direction(a, arc.radius);
    if (std::llabs(a - b) != kHalf) {
        place_centre(arc);
        double R = unit_to_rad(static_cast<int64_t>(arc.radial_dir) + arc.central_angle);
        Ex = arc.centre_x + std::fabs(arc.radius) * std::cos(R);
        Ey = arc.centre_y + std::fabs(arc.radius) * std::sin(R);
    }
    // Heights are interpolated only when the curve really reaches the given end point.
    arc.interpolate_height = (has_z(s) && std::hypot(e.X - Ex, e.Y - Ey) < 0.05) ? 1 : 0;
    arc.set = 1;
    g_arc = arc;
    return NCOGO_OK;
}

int32_t NREFSetArcByRadiusHAngle(const NCogoPoint* start, int32_t startDir, double radius, int32_t endDir) {
    g_arc.set = 0;
    const NCogoPoint s = *start;
    if (!has_xy(s))
        return NCOGO_E_POINT;
    int64_t a = wrap(startDir);
    int64_t b = wrap(endDir);
    if (a == b)
        return NCOGO_E_GEOMETRY;
    if (radius == 0.0)
        return NCOGO_E_ARG;
    ArcBlock arc = g_arc;
    arc.start = s;
    arc.end = NCogoPoint{};
    arc.interpolate_height = 0;
    arc.start_dir = static_cast<int32_t>(a);
    arc.end_dir = static_cast<int32_t>(b);
    arc.radius = radius;
    int64_t D = radius >= 0.0 ? (b - a + kFull) % kFull : (a - b + kFull) % kFull;
    arc.arc_length = static_cast<double>(D) * (std::fabs(radius) * 2.0 * kPi) * (1.0 / 20736000.0);
    arc.central_angle = central_angle_of(arc.arc_length, radius);
    arc.radial_dir = radial_direction(a, radius);
    place_centre(arc);
    arc.set = 1;
    g_arc = arc;
    return NCOGO_OK;
}

int32_t NREFSetArcByRadiusArcLen(const NCogoPoint* start, int32_t startDir, double radius, double length) {
    g_arc.set = 0;
    const NCogoPoint s = *start;
    if (!has_xy(s))
        return NCOGO_E_POINT;
    if (radius == 0.0 || length <= 0.0)
        return NCOGO_E_ARG;
    int64_t a = wrap(startDir);
    ArcBlock arc = g_arc;
    arc.start = s;
    arc.end = NCogoPoint{};
    arc.interpolate_height = 0;
    arc.start_dir = static_cast<int32_t>(a);
    arc.radius = radius;
    double circumference = std::fabs(radius) * 2.0 * kPi;
    arc.arc_length = length > circumference ? circumference : length;
    arc.central_angle = central_angle_of(arc.arc_length, radius);
    // Stored without reduction: a full circle ends one circle further on.
    arc.end_dir = static_cast<int32_t>(a + arc.central_angle);
    arc.radial_dir = radial_direction(a, radius);
    place_centre(arc);
    arc.set = 1;
    g_arc = arc;
    return NCOGO_OK;
}

int32_t NREFGetArcParams(NREFArcParams* out) {
    NREFArcParams p{};
    p.start_dir = g_arc.start_dir;
    p.end_dir = g_arc.end_dir;
    p.radius = g_arc.radius;
    p.arc_length = g_arc.arc_length;
    p.central_angle = g_arc.central_angle;
    *out = p;
    return NCOGO_OK;
}

int32_t NREFCalcArc(const NCogoPoint* p, NREFPosition* out) {
    if (!g_arc.set)
        return NCOGO_E_NOT_SET;
    const NCogoPoint q = *p;
    const ArcBlock& arc = g_arc;
    if (!has_xy(q))
        return NCOGO_E_POINT;
    if (q.X == arc.centre_x && q.Y == arc.centre_y)
        return NCOGO_E_COINCIDENT;

    double rho = std::hypot(q.X - arc.centre_x, q.Y - arc.centre_y);
    int64_t g = 0;
    if (q.X == arc.centre_x) {
        g = q.Y >= arc.centre_y ? kQuarter : 3 * kQuarter;
    } else if (q.Y == arc.centre_y) {
        g = q.X >= arc.centre_x ? 0 : kHalf;
    } else {
        g = trunc_to_int(std::atan2(q.Y - arc.centre_y, q.X - arc.centre_x) * 10368000.0 / kPi);
        if (g < 0)
            g += kFull;
    }
    // Angle at the centre from the start radius to p, clockwise, in (-half, half].
    int64_t m = g - arc.radial_dir;
    if (m <= -kHalf)
        m += kFull;
    else if (m > kHalf)
        m -= kFull;

    const double r = arc.radius;
    const int64_t A = arc.central_angle;
    const double S = arc.arc_length;
    auto rad = [](int64_t v) { return unit_to_rad(v); };
    double along = 0.0;
    double across = 0.0;
    if (r >= 0.0) {
        if (m >= -5183999 && m <= -1) {
            along = rho * std::sin(rad(m));
            across = r - rho * std::cos(rad(m));
        } else if (m > A) {
            along = S + rho * std::sin(rad(m - A));
            across = r - rho * std::cos(rad(m - A));
        } else if (m < -kQuarter && m - A + kFull > 0) {
            // Beyond the end, counted the long way round.
            int64_t d = m - A + kFull;
            along = S + rho * std::sin(rad(d));
            across = r - rho * std::cos(rad(d));
        } else if (m < -kQuarter) {
            // Still on an arc longer than a half circle.
            along = static_cast<double>(m + kFull) * (1.0 / 20736000.0) * std::fabs(r) * 2.0 * kPi;
            across = r - rho;
        } else {
            along = static_cast<double>(m) * (1.0 / 20736000.0) * std::fabs(r) * 2.0 * kPi;
            across = r - rho;
        }
    } else {
        if (m >= 1 && m <= 5183999) {
            along = -rho * std::sin(rad(m));
            across = r + rho * std::cos(rad(m));
        } else if (m < A) {
            int64_t d = std::llabs(m - A);
            along = S + rho * std::sin(rad(d));
            across = r + rho * std::cos(rad(d));
        } else if (m > kQuarter && A + kFull - m > 0) {
            // Beyond the end counted the long way round: the mirror of the right-turning case.
            int64_t d = A + kFull - m;
            along = S + rho * std::sin(rad(d));
            across = r + rho * std::cos(rad(d));
        } else if (m > kQuarter) {
            along = static_cast<double>(kFull - m) * (1.0 / 20736000.0) * std::fabs(r) * 2.0 * kPi;
            across = r + rho;
        } else {
            along = static_cast<double>(-m) * (1.0 / 20736000.0) * std::fabs(r) * 2.0 * kPi;
            across = r + rho;
        }
    }

    NREFPosition pos{};
    pos.foot = NCogoPoint{0.0, 0.0, 0.0, 0};
    pos.along = along;
    pos.across = across;
    if (!has_z(arc.start)) {
        pos.height_diff = 0.0;
    } else {
        double ref = arc.start.Z;
        if (arc.interpolate_height)
            ref = arc.start.Z + (along / S) * (arc.end.Z - arc.start.Z);
        pos.height_diff = q.Z - ref;
    }
    *out = pos;
    return NCOGO_OK;
}
