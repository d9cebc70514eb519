/*
 * Rounds the inputs, finds the geometry and rounds the found coordinates again before they go into
 * the result. Most of the geometry comes from mathkit; dividing a line is plain arithmetic here.
 * Four points and two directions both end in Crossing, the first after shifting its lines, the
 * second after giving each direction a second point. Coordinates that a calculation does not
 * produce keep their former values, so callers go by the return value, counts and flags.
 */
#include "programs/crosscalc/computations.h"

#include "outside/mathkit/mathkit.h"

#include "libs/prefstore/prefstore.h"

#include <cmath>

namespace olza::crosscalc {

void Rounding::Coordinate(double* value) const {
    Calc_marrtnA(zhyCmp, zhyKeta, zhyHoho, value);
}

void Rounding::Length(double* value) const {
    Calc_marrtn(disKeta, disHoho, value);
}

Rounding ReadRounding() {
    Rounding r;
    r.zhyCmp = GetIntJkn(u"ZhyCmp");
    r.zhyKeta = static_cast<int16_t>(GetIntJkn(u"ZhyKeta"));
    r.zhyHoho = GetIntJkn(u"ZhyHoho");
    r.disKeta = static_cast<int16_t>(GetIntJkn(u"DisKeta"));
    r.disHoho = GetIntJkn(u"DisHoho");
    return r;
}

namespace {

void Round(const Rounding& r, XY* p) {
    r.Coordinate(&p->x);
    r.Coordinate(&p->y);
}

// Moves line a-b sideways by the widening (left: to the left of a -> b); false when the
// widening counts as zero and the line stays.
bool Widen(const Rounding& r, XY* a, XY* b, int left, double width) {
    // Written as a negated comparison so that a width that is not a number also leaves the line
    // alone.
    if (!(std::fabs(width) > kTolerance))
        return false;
    r.Length(&width);
    // The line routine takes a shift to the right as positive: a width of 2.5 to the left is
    // passed as -2.5.
    if (left == 1)
        width = -width;
    int32_t status = 0;
    XY na, nb;
    Calc_linmov(a->x, a->y, b->x, b->y, 0.0, 1, width, &na.x, &na.y, &nb.x, &nb.y, &status);
    *a = na;
    *b = nb;
    return true;
}

// The rounded crossing of lines a-b and c-d into *x, *y; -1 (nothing written) for parallel lines.
int Crossing(const Rounding& r, XY a, XY b, XY c, XY d, double* x, double* y) {
    double px = 0, py = 0, o1 = 0, o2 = 0, o3 = 0, o4 = 0;
    int32_t status = 0;
    Calc_crs4ten(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, &px, &py, &o1, &o2, &o3, &o4, &status);
    // The line routines signal failure with status 0, whereas Calc_cm2en returns 0 for success, so
    // the two kinds of test must not be made alike.
    if (status == 0)
        return -1;
    r.Coordinate(&px);
    r.Coordinate(&py);
    *x = px;
    *y = py;
    return 0;
}

} // namespace

int CalcFourPoint(const Rounding& r, XY a, XY b, int leftAB, double widthAB, XY c, XY d, int leftCD,
                  double widthCD, FourPointResult* out) {
    Round(r, &a);
    Round(r, &b);
    Round(r, &c);
    Round(r, &d);
    out->widenedAB = Widen(r, &a, &b, leftAB, widthAB) ? 1 : 0;
    // The shifted ends are kept as the shift delivers them, without another rounding, and are
    // written only when the line moved.
    if (out->widenedAB) {
        out->abx = a.x, out->aby = a.y, out->bbx = b.x, out->bby = b.y;
    }
    out->widenedCD = Widen(r, &c, &d, leftCD, widthCD) ? 1 : 0;
    if (out->widenedCD) {
        out->cdx = c.x, out->cdy = c.y, out->ddx = d.x, out->ddy = d.y;
    }
    return Crossing(r, a, b, c, d, &out->x, &out->y);
}

int CalcTwoCircle(const Rounding& r, XY a, double radiusA, XY b, double radiusB, TwoPointResult* out) {
    Round(r, &a);
    Round(r, &b);
    r.Length(&radiusA);
    r.Length(&radiusB);
    double x = 0, y = 0;
    if (Calc_cm2en(a.x, a.y, radiusA, b.x, b.y, radiusB, &x, &y) != 0) {
        out->count = 0;
        return -1;
    }
    r.Coordinate(&x);
    r.Coordinate(&y);
    out->x1 = x;
    out->y1 = y;
    out->count = 1;
    // Uses the rounded centres and radii, as the intersection did. Centres (0,0) and (8,0) with
    // radii 5 and 5 give d = 8 against 10, so a second point is sought; with radii 4 and 4 the
    // difference is 0 and one point remains.
    const double d = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
    if (std::fabs(d - (radiusA + radiusB)) < kTolerance)
        return 0; // touching from outside
    // The negated first radius asks for the other intersection.
    if (Calc_cm2en(a.x, a.y, -radiusA, b.x, b.y, radiusB, &x, &y) != 0)
        return 0;
    r.Coordinate(&x);
    r.Coordinate(&y);
    out->x2 = x;
    out->y2 = y;
    out->count = 2;
    return 0;
}

int CalcOffsetPoint(const Rounding& r, XY a, XY b, int forward, double distance, int left, double offset,
                    OffsetResult* out) {
    Round(r, &a);
    Round(r, &b);
    int distanceFlag = 0, offsetFlag = 0;
    if (std::fabs(distance) > kTolerance) {
        distanceFlag = 1;
        r.Length(&distance);
    } else {
        distance = 0;
    }
    if (std::fabs(offset) > kTolerance) {
        offsetFlag = 1;
        r.Length(&offset);
    } else {
        offset = 0;
    }
    // The flags are stored before the geometry runs, so they are set even when -1 is returned.
    out->distanceFlag = distanceFlag;
    out->offsetFlag = offsetFlag;
    // Signs are turned only after the lengths were rounded, so rounding sees the values as
    // entered. Left 1 with offset 2 becomes -2; forward 0 with distance 3 becomes -3, which runs
    // from A away from B.
    if (left == 1)
        offset = -offset;
    if (forward == 0)
        distance = -distance;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t status = 0;
    Calc_linmid(a.x, a.y, b.x, b.y, 0.0, 1, distance, offset, &x1, &y1, &x2, &y2, &status);
    if (status == 0)
        return -1;
    if (distanceFlag == 1) {
        r.Coordinate(&x1);
        r.Coordinate(&y1);
        out->x1 = x1;
        out->y1 = y1;
    }
    if (offsetFlag == 1) {
        r.Coordinate(&x2);
        r.Coordinate(&y2);
        out->x2 = x2;
        out->y2 = y2;
    }
    return 0;
}

int CalcTwoDirection(const Rounding& r, XY a, double dirA, XY b, double dirB, PointResult* out) {
    // Compared as entered; opposite directions are left to the line intersection.
    if (std::fabs(dirA - dirB) < kTolerance)
        return -1;
    Round(r, &a);
    Round(r, &b);
    Calc_dmsrad(&dirA);
    Calc_dmsrad(&dirB);
    // A point one unit along the direction fixes the line. Direction 0 runs along X and 90 along
    // Y.
    const XY a2{a.x + std::cos(dirA), a.y + std::sin(dirA)};
    const XY b2{b.x + std::cos(dirB), b.y + std::sin(dirB)};
    return Crossing(r, a, a2, b, b2, &out->x, &out->y);
}

int CalcDivideLine(const Rounding& r, XY a, XY b, int32_t n, double* xs, double* ys) {
    if (n < 2)
        return 0;
    Round(r, &a);
    Round(r, &b);
    // With n = 4 from (0,0) to (8,0), dx is 2 and the points lie at x = 2, 4 and 6. Each is
    // measured from A and not from the point before it, so rounding errors do not add up.
    const double step = 1.0 / n;
    const double dx = (b.x - a.x) * step;
    const double dy = (b.y - a.y) * step;
    for (int32_t i = 1; i < n; ++i) {
        double x = i * dx + a.x;
        double y = i * dy + a.y;
        r.Coordinate(&x);
        r.Coordinate(&y);
        xs[i - 1] = x;
        ys[i - 1] = y;
    }
    return 0;
}

int CalcCircleLine(const Rounding& r, XY centre, double radius, XY a, XY b, TwoPointResult* out) {
    Round(r, &centre);
    r.Length(&radius);
    Round(r, &a);
    Round(r, &b);
    XY found[2];
    int count = 0;
    // The circle goes by the ends of its diameter parallel to Y, smaller Y first, then swapped.
    const double ends[2][2] = {{centre.y - radius, centre.y + radius},
                               {centre.y + radius, centre.y - radius}};
    // Each order of the diameter's ends can yield one intersection, so found never takes more than
    // its two places. For centre (0,0) and radius 5 the Y values are -5, 5 and then 5, -5.
    for (const auto& e : ends) {
        double x = 0, y = 0, o1 = 0, o2 = 0, o3 = 0, o4 = 0;
        int32_t status = 0;
        Calc_crs4cir(a.x, a.y, b.x, b.y, 0.0, 1, centre.x, e[0], centre.x, e[1], radius, 2, &x, &y, &o1, &o2,
                     &o3, &o4, &status);
        if (status != 0)
            found[count++] = XY{x, y};
    }
    // Compared before rounding; afterwards two separate but close points could look like one.
    if (count == 2 && std::fabs(found[0].x - found[1].x) < kTolerance &&
        std::fabs(found[0].y - found[1].y) < kTolerance)
        count = 1; // the line touches the circle
    out->count = count;
    for (int i = 0; i < count; ++i)
        Round(r, &found[i]);
    if (count >= 1)
        out->x1 = found[0].x, out->y1 = found[0].y;
    if (count == 2)
        out->x2 = found[1].x, out->y2 = found[1].y;
    return count == 0 ? -1 : 0;
}

} // namespace olza::crosscalc
