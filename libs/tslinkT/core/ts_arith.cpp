/*
 * Holds the angle, rounding and distance calculations that the rest of the library shares. Angles
 * pass through NormalizeAngle and the step rounding, decimals through RoundDecimal, and the
 * reductions take their switches from a TsCorrections. The functions keep no state, so they may be
 * called in any order and from any thread. The "no angle" value is an ordinary -1, which
 * normalising would turn into 1295999, so it has to be tested for beforehand.
 */
#include "libs/tslinkT/core/ts_arith.h"

#include "libs/tslinkT/core/cnf_record.h"

#include <cmath>

namespace {

constexpr int k_steps[3] = {1, 5, 10};
// The largest remainder that still rounds down for the step at the same index.
constexpr int k_thresholds[3] = {1, 2, 4};
constexpr int64_t k_powers[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
constexpr double k_ks[4] = {0.0, 0.142, 0.2, 0.133};

} // namespace

int NormalizeAngle(int64_t a) {
    // Adds just enough full circles: -1 becomes 1295999, -1296000 becomes 0 and -1296001 becomes
    // 1295999.
    if (a < 0)
        a = a + ((-a - 1) / kFullCircle) * kFullCircle + kFullCircle;
    if (a >= kFullCircle)
        a %= kFullCircle;
    return static_cast<int>(a);
}

int RoundAngleStep(int arcsec, int step_index) {
    const int i = step_index >= 0 && step_index <= 2 ? step_index : 0;
    const int b = NormalizeAngle(arcsec);
    const int s = k_steps[i];
    const int r = b % s;
    // With the 5" step, 1297 goes down to 1295 and 1298 up to 1300. Normalising again matters at
    // the top: 1295998 rounds to 1296000, which must become 0.
    return r > k_thresholds[i] ? NormalizeAngle(int64_t{b} - r + s) : NormalizeAngle(int64_t{b} - r);
}

double RoundDecimal(double x, int places) {
    const int n = places < 0 ? 0 : places > 9 ? 9 : places;
    const double a = std::fabs(x);
    if (!(a < 2147483647.0))
        return x; // outside the supported range (and NaN): left as it is
    const int64_t s = k_powers[n];
    const double sd = static_cast<double>(s);
    // The tolerance grows with the value and makes up for binary error in a half: 1.2345 to 3
    // places gives a fraction of about 234.5, which may lie a hair below, and still becomes 1.235.
    const double e = sd * a * 1e-14;
    const int64_t i = static_cast<int32_t>(a + 1e-7);
    const double f = (a - static_cast<double>(i)) * sd;
    int64_t k = static_cast<int64_t>(f + 1e-7);
    const double r = f - static_cast<double>(k);
    if (r > 0.5 - e)
        ++k;
    // Carries a full fraction into the integer part: 1.9996 to 3 places has k = 1000, which adds 0
    // and 1 to give 2.0.
    double result = static_cast<double>(k % s) / sd + static_cast<double>(i + k / s);
    if (x < 0 && result > 0)
        result = -result;
    return result;
}

int RadiansToArcsec(double radians, int step_index) {
    const double v = RoundDecimal(radians * kArcsecPerRad, 0);
    // Written as a negated comparison so that NaN also ends here, before the cast to int.
    if (!(std::fabs(v) < 2147483647.0))
        return kNoAngle;
    return RoundAngleStep(static_cast<int>(v), step_index);
}

double NormalizeRadians(double v) {
    if (!std::isfinite(v))
        return 0.0;
    v = std::fmod(v, kTwoPi);
    if (v < 0)
        v += kTwoPi;
    // Adding a full turn to a tiny negative value can round to exactly 2*pi, which is outside the
    // range.
    if (v >= kTwoPi)
        v -= kTwoPi;
    return v;
}

double RefractionK(int setting) {
    return setting >= 1 && setting <= 3 ? k_ks[setting] : 0.0;
}

double ApplyAtmospheric(double d, const TsCorrections& c) {
    return c.atmospheric ? d * (1.0 + c.ppm * 1e-6) : d;
}

double CalcHD(double slope, double sin_z, double sin_2z, const TsCorrections& c) {
    double hd = std::fabs(slope * sin_z);
    // The curvature term takes the face-1 zenith, as the distance takes |sin z|: sin 2z changes
    // its sign on face 2 (where sin z < 0), so that both faces of one sighting agree.
    if (sin_z < 0)
        sin_2z = -sin_2z;
    // With setting 1, a slope of 1000 m at a zenith angle of 80 degrees loses about 0.025 m:
    // 984.808 becomes 984.783. Projection and scale then act on the corrected value.
    if (c.curvature >= 1 && c.curvature <= 3)
        hd -= (1.0 - RefractionK(c.curvature) / 2.0) * slope * slope * sin_2z / (2.0 * kEarthRadius);
    if (c.projection)
        hd = hd * kEarthRadius / (kEarthRadius + c.elevation);
    if (c.scale)
        hd *= c.scale_factor;
    return hd;
}

double CalcVD(double slope, double sin_z, double cos_z, const TsCorrections& c) {
    double vd = slope * cos_z;
    if (c.curvature >= 1 && c.curvature <= 3) {
        const double p = slope * sin_z;
        // The squared term is positive on both faces; a level sight of 1000 m with setting 1 gains
        // about 0.067 m.
        vd += (1.0 - RefractionK(c.curvature)) * p * p / (2.0 * kEarthRadius);
    }
    return vd;
}

int XchgV0Dir(int zenith, const TsCorrections& c) {
    if (zenith == kNoAngle || !c.horizon_zero)
        return zenith;
    // 1620000 is 450 degrees, so the horizon (324000) becomes 0 and the zenith (0) becomes 324000.
    return NormalizeAngle(int64_t{1620000} - zenith);
}

TargetKindResult TargetKindCorrection(double d, double c, int zenith, int step_index) {
    const bool face2 = zenith >= kHalfCircle;
    const double z = zenith * kRadPerArcsec;
    const double u = face2 ? kTwoPi - z : z;
    // The constant is taken off the horizontal part only and the height is kept: parts of 3.03 and
    // 4 with a constant of 0.03 give 3 and 4, so a distance of 5 and a new angle. If the constant
    // exceeds the horizontal part, it is simply subtracted from the distance and the angle stays
    // as given.
    const double t = d * std::sin(u) - c;
    if (t < 0)
        return {d - c, zenith};
    const double h = d * std::cos(u);
    double angle = NormalizeRadians(std::atan2(t, h));
    if (face2)
        angle = kTwoPi - angle;
    return {std::sqrt(t * t + h * h), RadiansToArcsec(angle, step_index)};
}

// The first check that fails decides. Mode 2 skips the deviation check but not the range check,
// and the limits themselves count as inside.
DistanceVerdict CheckDistance(const DistanceCheck& d, const TsCnfRecord& cnf) {
    if (d.reflectorless && d.distance_mode != 2 && d.deviation > cnf.np_deviation_limit)
        return DistanceVerdict::DeviationTooLarge;
    if (d.reflectorless && (d.distance < cnf.np_shortest || d.distance > cnf.np_longest))
        return DistanceVerdict::OutOfRange;
    if (d.narrow_grip_tracking && (cnf.aim_method == 1 || cnf.aim_method == 2)) {
        const bool inside = cnf.aim_method == 1 ? d.distance >= 20.0 && d.distance <= 700.0
                                                : d.distance >= 250.0 && d.distance <= 2500.0;
        if (!inside)
            return cnf.adopt_outside_grip ? DistanceVerdict::OutsideNarrowGripKept
                                          : DistanceVerdict::OutsideNarrowGrip;
    }
    return DistanceVerdict::Accepted;
}
