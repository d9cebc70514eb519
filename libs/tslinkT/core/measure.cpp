/*
 * Turns raw angles, distances and tilts into the rounded and unrounded values the item getters
 * hand out, and reports progress to the host as event codes. A distance is combined with the
 * vertical angle already stored, so without an earlier angle only the slope values are set. The
 * horizontal distance and projection are then kept, and later angle reports recompute the height
 * and coordinates from them.
 */
#include "libs/tslinkT/core/measure.h"

#include "libs/tslinkT/core/core_host.h"

#include <cmath>

namespace {

bool has(double v) {
    return v != kNoDistance;
}

void send(TsCoreHost* host, int code) {
    if (host)
        host->SendEvent(code, 0);
}

} // namespace

// Above 10 the percentage is rounded to the nearest ten: 47 becomes 52 and gives 5, 95 gives 10.
// Up to 10 it is cut down, so 7 gives 0 and 10 gives 1. 1000 stands for external power.
int BatteryLevel(int p, bool external_power) {
    if (external_power)
        return 1000;
    if (p > 10)
        p += 5;
    if (p >= 100)
        return 10;
    return p > 0 ? p / 10 : 0;
}

TsMeasure::TsMeasure() = default;

void TsMeasure::Reset() {
    // These locals carry the values across the assignment that resets every field. Another field
    // meant to survive must be saved and put back here too.
    const uint16_t mode = distance_mode;
    const uint16_t beep = beep_on_distance;
    const int32_t iha = injected_ha, iva = injected_va;
    const double isd = injected_sd;
    *this = TsMeasure();
    // The program's own choices survive a lost instrument.
    distance_mode = mode;
    beep_on_distance = beep;
    injected_ha = iha;
    injected_va = iva;
    injected_sd = isd;
}

void TsMeasure::OnAngles(double ha_in, double va_in, const TsCnfRecord& cnf, TsCoreHost* host) {
    // The vertical angle goes first because the horizontal step decides the face from va; the
    // other way round it would use the previous one.
    OnVerticalAngle(va_in, cnf);
    OnHorizontalAngle(ha_in, cnf, host);
}

void TsMeasure::OnHorizontalAngle(double ha_in, const TsCnfRecord& cnf, TsCoreHost* host) {
    ha_rad = NormalizeRadians(ha_in + cnf.ha_offset);
    ha = RadiansToArcsec(ha_rad, cnf.least_step);
    // The angle counted the other way round: 90 degrees gives 270.
    ha_left = RoundAngleStep(kFullCircle - ha, cnf.least_step);
    derive_plan();
    send(host, 10);
    // Face 1 is a vertical angle of half a circle or more; without an angle it is face 0. Event 10
    // follows every angle, event 11 only a change of face.
    const uint16_t new_face = va != kNoAngle && va >= kHalfCircle ? 1 : 0;
    if (new_face != face) {
        face = new_face;
        send(host, 11);
    }
}

void TsMeasure::OnVerticalAngle(double va_in, const TsCnfRecord& cnf) {
    va_rad = va_in;
    va = RadiansToArcsec(va_in, cnf.least_step);
    derive_vertical(CorrectionsOf(cnf));
}

// Two or more shots ask for a mean, 1 for a single result; with 0 or less each distance is
// reported as kind 3. The count stays in force until the next call.
void TsMeasure::BeginMeasurement(int shots) {
    mean_wanted = shots;
    mean_taken = 0;
    mean_sum = 0.0;
}

void TsMeasure::OnDistance(double measured, int refl, int mode, const TsCnfRecord& cnf, TsCoreHost* host) {
    const TsCorrections c = CorrectionsOf(cnf);
    // The atmospheric correction applies to the measured distance, before the constant is taken
    // off.
    const double d = ApplyAtmospheric(measured, c);
    const double constant = refl == 0 ? cnf.prism_constant : cnf.np_constant;
    slope_unrounded = d - constant;
    slope = RoundDist(slope_unrounded);
    va_at_distance = va;
    last_mode = static_cast<uint16_t>(mode);
    last_reflector = static_cast<uint16_t>(refl);
    slope_for_target = slope;
    // Target kinds 20 to 22 on a prism get their own distance and zenith. The correction is handed
    // d and the constant separately, so it must not be given the slope, where the constant is
    // already off.
    if (refl == 0 && cnf.target_kind >= 20 && cnf.target_kind <= 22 && va != kNoAngle) {
        const TargetKindResult t = TargetKindCorrection(d, cnf.prism_constant, va, cnf.least_step);
        slope_for_target = RoundDist(t.distance);
        va_at_distance = t.zenith;
    }
    derive_from_slope(c);

    const int wanted = mean_wanted;
    // In a series of three, each shot sends event 21 and the third also sends event 20 with the
    // mean: 10.001, 10.002 and 10.003 give 10.002. The sum uses the rounded slopes. Count and sum
    // are then cleared, so further shots start a new mean.
    if (wanted >= 2) {
        last_kind = 2;
        send(host, 21);
        mean_sum = mean_sum + slope;
        mean_taken = mean_taken + 1;
        if (mean_taken >= wanted) {
            slope_unrounded = mean_sum / wanted;
            slope = RoundDist(slope_unrounded);
            if (!(refl == 0 && cnf.target_kind >= 20 && cnf.target_kind <= 22))
                slope_for_target = slope;
            // Derived again because the values above came from the last shot alone.
            derive_from_slope(c);
            last_kind = 1;
            mean_taken = 0;
            mean_sum = 0.0;
            send(host, 20);
        }
    } else if (wanted == 1) {
        last_kind = 1;
        send(host, 20);
    } else {
        last_kind = 3;
        send(host, 22);
    }
}

void TsMeasure::derive_from_slope(const TsCorrections& c) {
    // Uses the zenith stored with the distance, not the live one, as the telescope may have moved
    // since.
    const int zenith = va_at_distance;
    if (!has(slope) || zenith == kNoAngle)
        return;
    const double zr = zenith * kRadPerArcsec;
    const double sin_z = std::sin(zr);
    // CalcHD folds a face-2 sighting's sin 2z itself.
    const double sin_2z = std::sin(2.0 * zr);
    sin_z_at_distance = sin_z;
    hd_unrounded = CalcHD(slope, sin_z, sin_2z, c);
    hd = RoundDist(hd_unrounded);
    // Made positive because the sine is negative on face 2. This must be set before
    // derive_vertical, which reads it.
    projection = std::fabs(slope * sin_z);
    derive_vertical(c);
    derive_plan();
}

// Works from the live vertical angle, so after a distance the height follows the telescope over
// the same projection.
void TsMeasure::derive_vertical(const TsCorrections& c) {
    if (va == kNoAngle)
        return;
    // Folding lets both faces give the same grade and height. A zenith of 45 degrees gives a grade
    // of 100 percent.
    const double folded = FoldToFace1(va) * kRadPerArcsec;
    // The grade needs the angle alone: it follows every vertical angle, distance or not.
    grade_unrounded = 100.0 * std::tan(kTwoPi / 4.0 - folded);
    grade = RoundPercent(grade_unrounded);
    if (!has(projection))
        return;
    const double t = std::tan(folded);
    const double p = projection;
    // Straight up the tangent is 0; the height is then set to 0 instead of dividing by it.
    double v = std::fabs(t) > 0 ? p / t : 0.0;
    // Earth curvature less refraction grows with the square of the projection: twice as far adds
    // four times as much. Other settings leave the height as it is.
    if (c.curvature >= 1 && c.curvature <= 3)
        v += (1.0 - RefractionK(c.curvature)) * p * p / (2.0 * kEarthRadius);
    vd_unrounded = v;
    vd = RoundDist(v);
    z_unrounded = vd_unrounded;
    z = vd;
}

// x lies along horizontal angle 0 and y along 90 degrees: hd 100 at 30 degrees gives x about
// 86.603 and y 50. Nothing changes until both values exist.
void TsMeasure::derive_plan() {
    if (!has(hd) || ha == kNoAngle)
        return;
    const double a = ha * kRadPerArcsec;
    x_unrounded = hd * std::cos(a);
    y_unrounded = hd * std::sin(a);
    x = RoundDist(x_unrounded);
    y = RoundDist(y_unrounded);
}

void TsMeasure::OnStatus(bool tilt_valid, double t1, double t2, int compensator, double s1, double s2) {
    if (tilt_valid) {
        tilt1_rad = t1;
        tilt2_rad = t2;
        // Rounded before the cast, which alone would cut 12.7 down to 12.
        tilt1 = static_cast<int32_t>(RoundDecimal(t1 * kArcsecPerRad, 0));
        tilt2 = static_cast<int32_t>(RoundDecimal(t2 * kArcsecPerRad, 0));
    } else {
        // Radians and arc-seconds have different markers for a missing tilt. Only the tilts depend
        // on tilt_valid; the compensator and sensor values are stored either way.
        tilt1_rad = kNoDistance;
        tilt2_rad = kNoDistance;
        tilt1 = kFullCircle;
        tilt2 = kFullCircle;
    }
    compensator_in_range = compensator == 0 || compensator == 1 ? 1 : 0;
    sensor1 = RoundDecimal(s1, 1);
    sensor2 = RoundDecimal(s2, 2);
}

void TsMeasure::OnSecondDistance(double distance) {
    second_unrounded = distance;
    second = RoundDist(distance);
}

// Angle, distance and percent items share one numbering from 1 to 29 without overlap. A number
// that belongs to another getter gives the no-value marker here.
int TsMeasure::AngleItem(int item) const {
    switch (item) {
    case 1:
        return ha;
    case 2:
        return ha_left;
    case 3:
        return va;
    case 17:
        return tilt1;
    case 18:
        return tilt2;
    case 19:
        return injected_ha;
    case 20:
        return injected_va;
    case 28:
        return va_at_distance;
    default:
        return kNoAngle;
    }
}

double TsMeasure::DistItem(int item) const {
    switch (item) {
    case 4:
        return slope;
    case 5:
        return hd;
    case 6:
        return vd;
    case 8:
        return x;
    case 9:
        return y;
    case 10:
        return z;
    case 11:
        return second;
    case 12:
        return sensor1;
    case 13:
        return sensor2;
    case 14:
        return ha_rad;
    case 15:
        return va_rad;
    case 16:
        return slope_unrounded;
    case 21:
        return injected_sd;
    case 22:
        return hd_unrounded;
    case 23:
        return vd_unrounded;
    case 24:
        return grade_unrounded;
    case 25:
        return x_unrounded;
    case 26:
        return y_unrounded;
    case 27:
        return z_unrounded;
    case 29:
        return slope_for_target;
    default:
        return kNoDistance;
    }
}

double TsMeasure::PercentItem(int item) const {
    return item == 7 ? grade.get() : kNoDistance;
}

// Item 3 is not served and gives 0, like any unknown number.
int TsMeasure::MsrModeItem(int item) const {
    switch (item) {
    case 1:
        return distance_mode;
    case 2:
        return reflector;
    case 4:
        return beep_on_distance;
    default:
        return 0;
    }
}

// 0 is also the answer for unknown items, so it does not prove that an item exists.
int TsMeasure::DistStatusItem(int item) const {
    switch (item) {
    case 0:
        return measuring;
    case 1:
        return last_mode;
    case 2:
        return last_reflector;
    case 3:
        return last_kind;
    default:
        return 0;
    }
}
