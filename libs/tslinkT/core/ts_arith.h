#pragma once
// The numeric core of the instrument library: angle normalisation and rounding to the least
// angle step, decimal rounding, the distance corrections and reductions. Angles are int
// arc-seconds (1296000 a full circle, -1 none); distances double metres (1e-37 none). Every
// function here is pure: the correction switches come in as a TsCorrections taken from the
// settings record, so the status object and the exports compute the same way.

#include <cstdint>

inline constexpr int kFullCircle = 1296000;
inline constexpr int kHalfCircle = 648000;
inline constexpr double kRadPerArcsec = 4.84813681109536e-06;
inline constexpr double kArcsecPerRad = 206264.80624709636;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kEarthRadius = 6370000.0;
inline constexpr int kNoAngle = -1;
inline constexpr double kNoDistance = 1e-37;

// Any int to 0 .. 1295999.
int NormalizeAngle(int64_t arcsec);
// Normalise, then round to the step of the index (0: 1", 1: 5", 2: 10"). An index outside 0..2
// rounds with the 1" step: the settings file may hold anything there.
int RoundAngleStep(int arcsec, int step_index);
// Decimal rounding to n places (0..9), half away from zero with a small tolerance; values whose
// integer part does not fit in 32 bits (and NaN) come back unchanged.
double RoundDecimal(double value, int places);
inline double RoundDist(double value) {
    return RoundDecimal(value, 3);
}
inline double RoundPercent(double value) {
    return RoundDecimal(value, 2);
}
// An instrument angle in radians to rounded arc-seconds.
int RadiansToArcsec(double radians, int step_index);
// Brings radians into 0 <= v < 2*pi.
double NormalizeRadians(double radians);
// The zenith angle folded to the first face.
inline int FoldToFace1(int zenith) {
    return zenith <= kHalfCircle ? zenith : kFullCircle - zenith;
}

// The correction switches and constants of the settings record.
struct TsCorrections {
    bool atmospheric = true;
    double ppm = 0.0;
    bool scale = false;
    double scale_factor = 1.0;
    bool projection = false;
    double elevation = 0.0;
    int curvature = 0; // 0 off, 1..3 the coefficient K
    bool horizon_zero = false;
};

// K of the curvature and refraction setting, 0 when it is off (or not 1..3).
double RefractionK(int setting);
double ApplyAtmospheric(double distance, const TsCorrections& c);
// Horizontal distance: |S sin z|, then curvature and refraction with sin 2z, projection, scale.
double CalcHD(double slope, double sin_z, double sin_2z, const TsCorrections& c);
// Vertical distance: S cos z, then curvature and refraction with S sin z.
double CalcVD(double slope, double sin_z, double cos_z, const TsCorrections& c);
// The vertical angle in the configured vertical-zero direction (-1 stays -1).
int XchgV0Dir(int zenith, const TsCorrections& c);

// Slope distance and vertical angle for target kinds 20..22 measured to a prism.
struct TargetKindResult {
    double distance;
    int zenith; // arc-seconds, rounded to the least step
};
TargetKindResult TargetKindCorrection(double distance, double prism_constant, int zenith, int step_index);

// Acceptance checks of a distance result, in their order.
struct DistanceCheck {
    bool reflectorless = false;
    int distance_mode = 0;
    double deviation = 0.0;
    double distance = 0.0;
    bool narrow_grip_tracking = false;
};
enum class DistanceVerdict {
    Accepted,
    DeviationTooLarge,    // shown in the status bar's text line
    OutOfRange,           // dropped silently
    OutsideNarrowGrip,    // shown; dropped
    OutsideNarrowGripKept // shown; kept because the record says so
};
struct TsCnfRecord;
DistanceVerdict CheckDistance(const DistanceCheck& d, const TsCnfRecord& cnf);
