/*
 * Reduces the raw readings of a side to a distance and judges it against the distance between the
 * coordinates of its points. JudgeSide leads: ObservedDistance picks the formula by method,
 * sightings pass through MeanReducedDistance and SlopeToReduced, and these and the tape method
 * meet in ReduceDistance. Results are rounded between the steps, so moving or dropping a Round3
 * can change the last digit. Angles must go through Rad before a sine or cosine.
 */
#include "programs/boundobs/side_reduction.h"

#include "outside/mathkit/mathkit.h"

#include <cmath>

namespace olza::boundobs {

namespace {

constexpr double kEarthRadius = 6370000.0;
constexpr double kPi = 3.141592653589793;

double Round3(double v) {
    Calc_marrtn(3, 1, &v);
    return v;
}

double Rad(double dms) {
    Calc_dmsrad(&dms);
    return dms;
}

double Reduced(const Reduction& r, const records::SideSighting& s) {
    return MeanReducedDistance(r, s.sd1, s.sd2, Rad(s.va));
}

std::u16string Formatted(double v, int digits, int decimals) {
    WCHAR text[64] = {};
    Calc_fmpr(v, digits, decimals, 1, text);
    return text;
}

} // namespace

// Reduces to sea level first, then applies the scale, rounding after each. With elevation 637 and
// scale 0.9999, a horizontal 1000 becomes 999.900 and then 999.800. A scale of 0 or less is
// skipped.
double ReduceDistance(double scaleFactor, double meanElevation, double horizontal) {
    double x = horizontal;
    if (meanElevation != 0)
        x = (kEarthRadius / (meanElevation + kEarthRadius)) * x;
    x = Round3(x);
    if (scaleFactor > 0)
        x = Round3(scaleFactor * x);
    return x;
}

// v is in radians. Counted from the horizon, a level sight is 0 and needs the cosine; counted from
// the zenith it is 90 degrees and needs the sine.
double SlopeToReduced(const Reduction& r, double v, double slope) {
    const double h = r.horizonZero ? std::cos(v) * slope : std::sin(v) * slope;
    return ReduceDistance(r.conditions.scaleFactor, r.conditions.meanElevation, h);
}

// The mean is rounded before the angle is applied: 100.002 and 100.004 give 100.003.
double MeanReducedDistance(const Reduction& r, double sd1, double sd2, double v) {
    return SlopeToReduced(r, v, Round3((sd1 + sd2) * 0.5));
}

// Places A and B around the station by distance and direction and measures between them. Distances
// 3 and 4 at a right angle give 5.
double TwoSideDistance(const Reduction& r, const records::SideRecord& side) {
    const double alpha = Rad(side.obs1.ha), beta = Rad(side.obs2.ha);
    const double a = Reduced(r, side.obs1), b = Reduced(r, side.obs2);
    return Round3(std::sqrt(std::pow(a * std::cos(alpha) - b * std::cos(beta), 2.0) +
                            std::pow(a * std::sin(alpha) - b * std::sin(beta), 2.0)));
}

// O is the origin: obs1 places A and obs3 places E from there, while obs2 places B as seen from E.
double EccentricSideDistance(const Reduction& r, const records::SideRecord& side) {
    const double alpha = Rad(side.obs1.ha), a = Reduced(r, side.obs1);
    const double epsilon = Rad(side.obs3.ha), e = Reduced(r, side.obs3);
    const double beta = Rad(side.obs2.ha), b = Reduced(r, side.obs2);
    // At E the direction back to O is ε + π: B lies at b in direction β − ι + ε + π.
    const double phi = beta - Rad(side.stationHa) + epsilon + kPi;
    return Round3(
        std::sqrt(std::pow(a * std::cos(alpha) - (e * std::cos(epsilon) + b * std::cos(phi)), 2.0) +
                  std::pow(a * std::sin(alpha) - (e * std::sin(epsilon) + b * std::sin(phi)), 2.0)));
}

// The corrected tape length is the slope side of a right triangle and the height difference its
// upright: 5 and 3 leave 4 before reduction.
double TapeSideDistance(const Reduction& r, const records::SideRecord& side) {
    const records::BoundConditions& c = r.conditions;
    const records::TapeFields& t = side.tape;
    // The temperature difference taken whole; a damaged block's values must not overflow it.
    const double length =
        t.tapeLength *
        (1 + static_cast<double>(int64_t{t.airTemperature} - c.standardTemperature) * c.expansionCoefficient +
         c.constantCorrection * 0.001 * 0.02);
    const double dh = t.elevationA - t.elevationB;
    // A length no greater than the height difference leaves no horizontal part. Written as a
    // negation, the test also catches NaN, which fails every ordered comparison.
    if (!(length > std::fabs(dh)))
        return 0;
    return Round3(
        ReduceDistance(c.scaleFactor, c.meanElevation, std::sqrt(std::pow(length, 2.0) - std::pow(dh, 2.0))));
}

double ObservedDistance(const Reduction& r, const records::SideRecord& side) {
    switch (side.method) {
    case records::kSideTwoSides:
        return TwoSideDistance(r, side);
    case records::kSideDirect:
        return Round3(Reduced(r, side.obs1));
    case records::kSideEccentric:
        return EccentricSideDistance(r, side);
    case records::kSideTape:
        return TapeSideDistance(r, side);
    default:
        return 0;
    }
}

Judgement JudgeSide(const Reduction& r, const records::SideRecord& side, PointLookup lookup) {
    Judgement j;
    j.observed = ObservedDistance(r, side);
    j.observedText = Formatted(j.observed, 4, 3);
    double xa = 0, ya = 0, xb = 0, yb = 0;
    j.coordinates = lookup(side.pointA, &xa, &ya) == 0 && lookup(side.pointB, &xb, &yb) == 0;
    // Only the observed distance and the texts are filled in here, so callers must check
    // coordinates before using the other numbers.
    if (!j.coordinates) {
        j.computedText = u"--------";
        j.differenceText = u"-----";
        j.toleranceText = u"-----";
        j.verdict = u"座標なし";
        return j;
    }
    double s = 0, direction = 0;
    Calc_larecsub(xa, ya, xb, yb, &s, &direction);
    j.computed = Round3(s);
    j.computedText = Formatted(j.computed, 4, 3);
    j.difference = (j.observed - j.computed) * 1000.0;
    // The difference is rounded before it is judged, but the tolerance is not: 25.4 counts as 25
    // and passes a tolerance of 25, yet fails one of 24.6.
    Calc_marrtn(0, 1, &j.difference);
    j.differenceText = Formatted(j.difference, 5, 0);
    // With divisor 1000 and fixed value 20, a computed 50 allows 50, while a computed 12 counts as
    // 20 and allows 20.
    const double n = r.conditions.toleranceDivisor;
    const double fixed = r.conditions.minimumLength;
    // S counts as at least the fixed value.
    j.tolerance = (j.computed > fixed ? j.computed : fixed) / n * 1000.0;
    j.toleranceText = Formatted(j.tolerance, 5, 0);
    // A difference equal to the tolerance still passes.
    j.ok = !(std::fabs(j.difference) > j.tolerance);
    j.verdict = j.ok ? u"ＯＫ" : u"ＮＧ";
    return j;
}

} // namespace olza::boundobs
