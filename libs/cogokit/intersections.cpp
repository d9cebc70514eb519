// Line form, line and circle intersections, perpendicular foot, turned and shifted lines.

#include "libs/cogokit/cogo_internal.h"
#include "libs/cogokit/cogo_math.h"
#include "libs/cogokit/cogokit.h"

using namespace cogo;

namespace cogo {

// Brings either kind of line to Y = m * X + c. A line of constant X has no such form and gets the
// marker NCOGO_NO_VALUE as its slope, so callers must test m before using c and take X from the
// line's first point.
int32_t line_form(const NCogoLine& line, LineForm& out) {
    const NCogoPoint& p1 = line.first;
    const NCogoPoint& p2 = line.second;
    if (!has_xy(p1))
        return NCOGO_E_POINT;
    double m = 0.0;
    double c = 0.0;
    if (line.kind == NCOGO_LINE_TWO_POINTS) {
        if (!has_xy(p2))
            return NCOGO_E_POINT;
        if (p1.X == p2.X) {
            if (p1.Y == p2.Y)
                return NCOGO_E_COINCIDENT;
            m = c = NCOGO_NO_VALUE;
        } else if (p1.Y == p2.Y) {
            m = 0.0;
            c = p1.Y;
        } else {
            m = (p2.Y - p1.Y) / (p2.X - p1.X);
            // The intercept comes straight from the coordinates: (1, 2) and (3, 6) give m = 2 and
            // c = (2 * 3 - 6 * 1) / 2 = 0.
            c = (p1.Y * p2.X - p2.Y * p1.X) / (p2.X - p1.X);
        }
    } else {
        // The half circle does not change the tangent, so no reduction is needed.
        m = std::tan(static_cast<double>(static_cast<int64_t>(line.direction) + kHalf) * kPi / 10368000.0);
        c = p1.Y - p1.X * m;
    }
    // Directions of a quarter circle give a tangent near 1e15: a line of constant X. The intercept
    // keeps the value computed with the unclamped slope.
    if (m > NCOGO_NO_VALUE)
        m = NCOGO_NO_VALUE;
    out = LineForm{m, c};
    return NCOGO_OK;
}

int32_t two_line_intersection(double a1x, double a1y, double a2x, double a2y, double b1x, double b1y,
                              double b2x, double b2y, NCogoPoint& out) {
    // Preset before the checks, so a failed call still leaves a defined record in out.
    out = preset_point(NCOGO_XY);
    NCogoLine a{{a1x, a1y, 0.0, NCOGO_XY}, {a2x, a2y, 0.0, NCOGO_XY}, 0, NCOGO_LINE_TWO_POINTS};
    NCogoLine b{{b1x, b1y, 0.0, NCOGO_XY}, {b2x, b2y, 0.0, NCOGO_XY}, 0, NCOGO_LINE_TWO_POINTS};
    LineForm fa{};
    LineForm fb{};
    int32_t r = line_form(a, fa);
    if (r != NCOGO_OK)
        return r;
    r = line_form(b, fb);
    if (r != NCOGO_OK)
        return r;
    // Constant X is recognised from the coordinates here, not from the marker slope. When both
    // lines are vertical, both slopes hold the same marker and the equality test below reports
    // them as parallel. That test is exact, whereas NCogoCalcCrossLine allows a tolerance.
    bool aVertical = a1x == a2x;
    bool bVertical = b1x == b2x;
    if (aVertical && !bVertical) {
        out.X = a1x;
        out.Y = out.X * fb.m + fb.c;
    } else if (bVertical && !aVertical) {
        out.X = b1x;
        out.Y = out.X * fa.m + fa.c;
    } else if (fa.m == fb.m) {
        return NCOGO_E_PARALLEL;
    } else {
        // Solves fa.m * X + fa.c = fb.m * X + fb.c. For Y = X and Y = -X + 4 this gives X = 4 / 2
        // = 2 and Y = (4 * 1 - (-1) * 0) / 2 = 2.
        out.X = (fb.c - fa.c) / (fa.m - fb.m);
        out.Y = (fb.c * fa.m - fb.m * fa.c) / (fa.m - fb.m);
    }
    return NCOGO_OK;
}

} // namespace cogo

int32_t NCogoCalcCrossLine(const NCogoLine* a, const NCogoLine* b, NCogoPoint* out) {
    // The lines are copied before out is preset, so out may be a point inside either line record.
    const NCogoLine la = *a;
    const NCogoLine lb = *b;
    *out = preset_point(NCOGO_XY);
    LineForm f1{};
    LineForm f2{};
    int32_t r = line_form(la, f1);
    if (r != NCOGO_OK)
        return r;
    r = line_form(lb, f2);
    if (r != NCOGO_OK)
        return r;
    // Two lines of constant X carry the same marker slope and so are parallel too.
    if (std::fabs(f1.m - f2.m) < 1.0e-5)
        return NCOGO_E_PARALLEL;
    NCogoPoint p = preset_point(NCOGO_XY);
    // After the parallel test at most one line can carry the marker, so the slope and intercept of
    // the other are usable.
    if (f1.m == NCOGO_NO_VALUE) {
        p.X = la.first.X;
        p.Y = p.X * f2.m + f2.c;
    } else if (f2.m == NCOGO_NO_VALUE) {
        p.X = lb.first.X;
        p.Y = p.X * f1.m + f1.c;
    } else {
        p.X = (f2.c - f1.c) / (f1.m - f2.m);
        p.Y = (f2.c * f1.m - f2.m * f1.c) / (f1.m - f2.m);
    }
    *out = p;
    return NCOGO_OK;
}

int32_t NCogoCalcCrossLineCircle(const NCogoLine* line, const NCogoPoint* centre, double radius,
                                 NCogoPoint out[2]) {
    if (radius < 0.0)
        return NCOGO_E_ARG;
    const NCogoLine l = *line;
    const double cx = centre->X;
    const double cy = centre->Y;
    // Both records are preset and then filled step by step, so after a return of 0 or an error
    // they may hold partial values. Callers must go by the returned count.
    out[0] = preset_point(NCOGO_XY);
    out[1] = out[0];
    double r2 = radius * radius;
    LineForm f{};
    int32_t r = line_form(l, f);
    if (r != NCOGO_OK)
        return r;
    double w = 0.0;
    if (f.m == NCOGO_NO_VALUE) {
        double x0 = l.first.X;
        out[0].X = out[1].X = x0;
        // Putting X = x0 into the circle equation leaves a quadratic in Y. With centre (0, 0),
        // radius 5 and x0 = 3, s is 0, D = -4 * (9 - 25) = 64 and w = 8, so Y is -4 and 4.
        double s = 2.0 * cy;
        double t = x0 - cx;
        double D = s * s - 4.0 * ((t * t + cy * cy) - r2);
        if (D < 0.0)
            return 0;
        w = std::sqrt(D);
        out[0].Y = (s - w) / 2.0;
        out[1].Y = (w + s) / 2.0;
    } else {
        double m = f.m;
        double c = f.c;
        double k = m * m + 1.0;
        // Putting Y = m * X + c into the circle equation gives k * X * X - t * X + rest = 0. Since
        // k is at least 1, the division below is defined and out[0] gets the smaller X.
        double t = ((cy * m + cx) - m * c) * 2.0;
        double D = t * t - 4.0 * k * ((((cx * cx + c * c) - 2.0 * cy * c) + cy * cy) - r2);
        if (D < 0.0)
            return 0;
        w = std::sqrt(D);
        out[0].X = (t - w) / k / 2.0;
        out[1].X = (w + t) / k / 2.0;
        out[0].Y = out[0].X * m + c;
        out[1].Y = out[1].X * m + c;
    }
    // Only an exactly zero root counts as a tangent; both records then hold the same point. A line
    // that touches within rounding can give 0 or 2 instead.
    return w == 0.0 ? 1 : 2;
}

int32_t NCogoCalcCrossCircle(const NCogoPoint* centreA, double radiusA, const NCogoPoint* centreB,
                             double radiusB, NCogoPoint out[2]) {
    if (radiusA <= 0.0 || radiusB <= 0.0)
        return NCOGO_E_ARG;
    const double ax = centreA->X;
    const double ay = centreA->Y;
    const double bx = centreB->X;
    const double by = centreB->Y;
    // Circles with a common centre must leave here, since D would be 0 and is a divisor below.
    // Equal radii share every point and are an error; different radii share none. In both cases
    // out is not written.
    if (ax == bx && ay == by)
        return radiusA == radiusB ? NCOGO_E_ARG : 0;
    out[0] = preset_point(NCOGO_XY);
    out[1] = out[0];
    double dX = bx - ax;
    double dY = by - ay;
    double D = std::sqrt(dY * dY + dX * dX);
    double ux = dX / D;
    double uy = dY / D;
    // a is the distance from the first centre to the common chord, h half the chord's length.
    // Radii 5 and 5 with centres 6 apart give a = (25 + 36 - 25) / 6 / 2 = 3 and h = 4. From (0,
    // 0) toward (6, 0) the points are (3, 4) and (3, -4), in that order.
    double a = ((radiusA * radiusA + D * D) - radiusB * radiusB) / D / 2.0;
    double h2 = radiusA * radiusA - a * a;
    // Covers circles too far apart as well as one inside the other: radii 1 and 5 with D = 2 give
    // a = -5 and h2 = -24.
    if (h2 < 0.0)
        return 0;
    double h = std::sqrt(h2);
    out[0].X = ax + a * ux - h * uy;
    out[0].Y = ay + h * ux + a * uy;
    out[1].X = ax + h * uy + a * ux;
    out[1].Y = ay + a * uy - h * ux;
    return (out[0].X == out[1].X && out[0].Y == out[1].Y) ? 1 : 2;
}

int32_t NCogoCalcPtLine(const NCogoLine* line, const NCogoPoint* p, NCogoPoint* out) {
    // Line and point are copied because out is overwritten before they are used, so out may be p
    // itself.
    const NCogoLine l = *line;
    const NCogoPoint q = *p;
    *out = NCogoPoint{NCOGO_NO_VALUE, NCOGO_NO_VALUE, 0.0, NCOGO_XY};
    LineForm f{};
    int32_t r = line_form(l, f);
    if (r != NCOGO_OK)
        return r;
    NCogoPoint o = *out;
    if (f.m == NCOGO_NO_VALUE) {
        o.X = l.first.X;
        o.Y = q.Y;
    } else if (f.m == 0.0) {
        o.X = q.X;
        o.Y = l.first.Y;
    } else {
        // The foot is where the line meets its perpendicular through q. The level case above keeps
        // f.m from being a zero divisor. For Y = X and q = (0, 4), k = -1, u = 4 and w = 2, so the
        // foot is (2, 2).
        double k = -1.0 / f.m;
        double u = q.Y - q.X * k;
        double w = f.m - k;
        o.X = (u - f.c) / w;
        o.Y = (u * f.m - k * f.c) / w;
    }
    // The foot takes its height from the line, never from q. A height at the first point is the
    // default, and two known heights replace it by interpolation below.
    if (has_z(l.first)) {
        o.flags |= NCOGO_Z;
        o.Z = l.first.Z;
    }
    if (l.kind == NCOGO_LINE_TWO_POINTS) {
        if (has_z(l.first) && has_z(l.second)) {
            // The fraction along the line comes from X, or from Y when X is constant. line_form
            // has already rejected coinciding points, so one of the two divisors is not 0. It is
            // not limited to 0..1, so a foot beyond an end gets an extrapolated height.
            double f2 = l.first.X != l.second.X ? (o.X - l.first.X) / (l.second.X - l.first.X)
                                                : (o.Y - l.first.Y) / (l.second.Y - l.first.Y);
            o.Z = l.first.Z + f2 * (l.second.Z - l.first.Z);
            o.flags |= NCOGO_Z;
        } else if (has_z(l.second)) {
            o.Z = l.second.Z;
            o.flags |= NCOGO_Z;
        }
    }
    *out = o;
    return NCOGO_OK;
}

int32_t NCogoCalcTransLine(const NCogoLine* line, int32_t angle, double offset, NCogoLine* out) {
    const NCogoLine given = *line;
    const bool twoPoints = given.kind == NCOGO_LINE_TWO_POINTS;
    if (!has_xy(given.first))
        return NCOGO_E_POINT;
    if (twoPoints) {
        if (!has_xy(given.second))
            return NCOGO_E_POINT;
        if (plan_equal(given.first, given.second))
            return NCOGO_E_COINCIDENT;
    }
    *out = given;
    NCogoLine work = given;
    int32_t d = twoPoints ? azimuth(given.first, given.second) : given.direction;
    // The direction is updated for a two-point line too, so the returned record agrees with its
    // turned points.
    if (d != NCOGO_NO_ANGLE)
        work.direction = static_cast<int32_t>(normalize(static_cast<int64_t>(d) + angle));
    if (twoPoints && angle != 0) {
        double dx = given.second.X - given.first.X;
        double dy = given.second.Y - given.first.Y;
        double t = unit_to_rad(angle);
        // Turns the second point about the first, from +X toward +Y, and leaves its height alone.
        // A quarter circle takes (10, 0) to (0, 10) when the first point is (0, 0).
        work.second.X = given.first.X + dx * std::cos(t) - dy * std::sin(t);
        work.second.Y = given.first.Y + dy * std::cos(t) + dx * std::sin(t);
    }
    if (offset != 0.0) {
        if (twoPoints) {
            // Both shifted ends must be measured from the same unshifted base, given.first to
            // turned; using work.first in the second call would shift the line twice. If only one
            // end has a height, both shifted ends receive it.
            const NCogoPoint turned = work.second;
            NCogoOffsetToCoord(&given.first, &turned, 0.0, offset, &work.first);
            double L = std::hypot(turned.X - given.first.X, turned.Y - given.first.Y);
            NCogoOffsetToCoord(&given.first, &turned, L, offset, &work.second);
        } else if (work.direction != NCOGO_NO_ANGLE) {
            // A direction line without a direction cannot be shifted; it is returned unshifted.
            double t = to_rad(static_cast<int64_t>(work.direction) + kQuarter);
            // Direction plus a quarter circle is the same side as a positive across value in
            // NCogoOffsetToCoord: direction 0 and offset 2 move the point by 2 along +Y.
            work.first.X += offset * std::cos(t);
            work.first.Y += offset * std::sin(t);
        }
    }
    *out = work;
    return NCOGO_OK;
}
