#pragma once
// Records, units, markers and result codes of the coordinate geometry interface.
// Frame: X north, Y east, Z up, metres; azimuths clockwise from +X. Angles are signed 32-bit
// counts of 1/16 arc-second: callers multiply instrument arc-seconds by 16 and divide results by 16.
// Every record keeps natural alignment; the callers in other libraries declare the same layouts.

#include <cstddef>
#include <cstdint>

// Angle unit.
inline constexpr int32_t NCOGO_FULL_CIRCLE = 20736000;
inline constexpr int32_t NCOGO_HALF_CIRCLE = 10368000;
inline constexpr int32_t NCOGO_QUARTER_CIRCLE = 5184000;

// Markers: an angle that cannot be computed, and "no value" for lengths and coordinates.
inline constexpr int32_t NCOGO_NO_ANGLE = 134217728;
inline constexpr double NCOGO_NO_VALUE = 134217728.0;

// NCogoPoint::flags.
inline constexpr uint16_t NCOGO_XY = 1;
inline constexpr uint16_t NCOGO_Z = 2;
inline constexpr uint16_t NCOGO_XYZ = 3;

// NSTNKnownLine: take the line's azimuth from the two known points.
inline constexpr int32_t NSTN_AZIMUTH_FROM_POINTS = 2147483647;

// Result codes (signed 32-bit).
inline constexpr int32_t NCOGO_OK = 0;
inline constexpr int32_t NCOGO_E_ARG = -1;               // bad radius, length, distance or definition
inline constexpr int32_t NCOGO_E_MEMORY = -3;            // work memory not obtained
inline constexpr int32_t NCOGO_E_NOT_SET = -5;           // Calc before its Set
inline constexpr int32_t NCOGO_E_COINCIDENT = -1200;     // points that must differ coincide
inline constexpr int32_t NCOGO_E_POINT = -1201;          // point lacks plan position or height
inline constexpr int32_t NCOGO_E_VERTICAL = -1202;       // vertical sighting
inline constexpr int32_t NCOGO_E_RIGHT_ANGLE = -1203;    // a quarter circle or more from the base
inline constexpr int32_t NCOGO_E_NO_DISTANCE = -1204;    // no distance to either known point
inline constexpr int32_t NCOGO_E_GEOMETRY = -1205;       // degenerate geometry, no convergence
inline constexpr int32_t NCOGO_E_PARALLEL = -1206;       // parallel lines
inline constexpr int32_t NCOGO_E_SAME_DIRECTION = -1207; // two equal directions of a resection
inline constexpr int32_t NCOGO_W_INCOMPLETE = -1208;     // warning: reference height missing, or
                                                         // slope definition with equal distances
inline constexpr int32_t NCOGO_W_LEVEL = -1209;          // warning: slope definition with equal heights

// A point with validity flags: bit 0 X and Y hold a plan position, bit 1 Z holds a height.
struct NCogoPoint {
    double X;
    double Y;
    double Z;
    uint16_t flags;
};
static_assert(sizeof(NCogoPoint) == 32);
static_assert(offsetof(NCogoPoint, X) == 0);
static_assert(offsetof(NCogoPoint, Y) == 8);
static_assert(offsetof(NCogoPoint, Z) == 16);
static_assert(offsetof(NCogoPoint, flags) == 24);

// An observation from a first to a second point; height_diff is second minus first.
struct NCogoAngDist {
    int32_t azimuth; // horizontal angle or azimuth
    int32_t zenith;
    double slope_dist;
    double horiz_dist;
    double height_diff;
};
static_assert(sizeof(NCogoAngDist) == 32);
static_assert(offsetof(NCogoAngDist, azimuth) == 0);
static_assert(offsetof(NCogoAngDist, zenith) == 4);
static_assert(offsetof(NCogoAngDist, slope_dist) == 8);
static_assert(offsetof(NCogoAngDist, horiz_dist) == 16);
static_assert(offsetof(NCogoAngDist, height_diff) == 24);

// Kind 2: the line through both points; any other kind: through the first point in `direction`.
inline constexpr uint16_t NCOGO_LINE_TWO_POINTS = 2;
struct NCogoLine {
    NCogoPoint first;
    NCogoPoint second;
    int32_t direction;
    uint16_t kind; // callers that declare it 32-bit write the same low half; the rest is padding
};
static_assert(sizeof(NCogoLine) == 72);
static_assert(offsetof(NCogoLine, first) == 0);
static_assert(offsetof(NCogoLine, second) == 32);
static_assert(offsetof(NCogoLine, direction) == 64);
static_assert(offsetof(NCogoLine, kind) == 68);

// Reference arc as stored; radius and central angle are negative for a curve turning left.
struct NREFArcParams {
    int32_t start_dir;
    int32_t end_dir;
    double radius;
    double arc_length;
    int32_t central_angle;
};
static_assert(sizeof(NREFArcParams) == 32);
static_assert(offsetof(NREFArcParams, start_dir) == 0);
static_assert(offsetof(NREFArcParams, end_dir) == 4);
static_assert(offsetof(NREFArcParams, radius) == 8);
static_assert(offsetof(NREFArcParams, arc_length) == 16);
static_assert(offsetof(NREFArcParams, central_angle) == 24);

// Position relative to a reference line or arc; across is positive to the right.
struct NREFPosition {
    NCogoPoint foot;
    double along;
    double across;
    double height_diff;
};
static_assert(sizeof(NREFPosition) == 56);
static_assert(offsetof(NREFPosition, foot) == 0);
static_assert(offsetof(NREFPosition, along) == 32);
static_assert(offsetof(NREFPosition, across) == 40);
static_assert(offsetof(NREFPosition, height_diff) == 48);

struct NRDMResult {
    double slope_dist;
    double horiz_dist;
    double height_diff;
    int32_t azimuth; // NCOGO_NO_ANGLE when the horizontal distance is 0
};
static_assert(sizeof(NRDMResult) == 32);
static_assert(offsetof(NRDMResult, slope_dist) == 0);
static_assert(offsetof(NRDMResult, horiz_dist) == 8);
static_assert(offsetof(NRDMResult, height_diff) == 16);
static_assert(offsetof(NRDMResult, azimuth) == 24);

// Station result: azimuth = horizontal angle + orientation.
struct NSTNResult {
    NCogoPoint station;
    int32_t orientation;
    double sd_x;
    double sd_y;
    double height_spread;
};
static_assert(sizeof(NSTNResult) == 64);
static_assert(offsetof(NSTNResult, station) == 0);
static_assert(offsetof(NSTNResult, orientation) == 32);
static_assert(offsetof(NSTNResult, sd_x) == 40);
static_assert(offsetof(NSTNResult, sd_y) == 48);
static_assert(offsetof(NSTNResult, height_spread) == 56);

// A sighting without distance (three-point resection).
struct NSTNAngleObs {
    NCogoPoint point;
    int32_t horiz_angle;
    int32_t zenith;
    double height_offset;
};
static_assert(sizeof(NSTNAngleObs) == 48);
static_assert(offsetof(NSTNAngleObs, point) == 0);
static_assert(offsetof(NSTNAngleObs, horiz_angle) == 32);
static_assert(offsetof(NSTNAngleObs, zenith) == 36);
static_assert(offsetof(NSTNAngleObs, height_offset) == 40);

// A sighting of the two-point resection; local_x/local_y place the target in the instrument frame.
struct NSTN2PtObs {
    NCogoPoint point;
    double local_x;
    double local_y;
    double unused[2];
    int32_t horiz_angle;
    int32_t zenith;
    double horiz_dist; // exactly 0: not measured
    double height_diff;
    double height_offset;
};
static_assert(sizeof(NSTN2PtObs) == 96);
static_assert(offsetof(NSTN2PtObs, point) == 0);
static_assert(offsetof(NSTN2PtObs, local_x) == 32);
static_assert(offsetof(NSTN2PtObs, local_y) == 40);
static_assert(offsetof(NSTN2PtObs, unused) == 48);
static_assert(offsetof(NSTN2PtObs, horiz_angle) == 64);
static_assert(offsetof(NSTN2PtObs, zenith) == 68);
static_assert(offsetof(NSTN2PtObs, horiz_dist) == 72);
static_assert(offsetof(NSTN2PtObs, height_diff) == 80);
static_assert(offsetof(NSTN2PtObs, height_offset) == 88);

struct NSTN2PtResult {
    NCogoPoint station;
    int32_t orientation;
    double base_check;
    double dist_residual1;
    double dist_residual2;
    double height_disagreement;
};
static_assert(sizeof(NSTN2PtResult) == 72);
static_assert(offsetof(NSTN2PtResult, station) == 0);
static_assert(offsetof(NSTN2PtResult, orientation) == 32);
static_assert(offsetof(NSTN2PtResult, base_check) == 40);
static_assert(offsetof(NSTN2PtResult, dist_residual1) == 48);
static_assert(offsetof(NSTN2PtResult, dist_residual2) == 56);
static_assert(offsetof(NSTN2PtResult, height_disagreement) == 64);

// One sighting of the least-squares station establishment (72 bytes, as the callers build it).
// slope_dist 0 means no distance; any other value marks the sighting as measured.
struct NSTNObs {
    NCogoPoint point;
    int32_t horiz_angle;
    int32_t zenith; // below 0 or from a half circle on: face 2
    double slope_dist;
    double horiz_dist;
    double height_diff;   // instrument to target
    double height_offset; // added to the known height before height_diff is taken off
};
static_assert(sizeof(NSTNObs) == 72);
static_assert(offsetof(NSTNObs, point) == 0);
static_assert(offsetof(NSTNObs, horiz_angle) == 32);
static_assert(offsetof(NSTNObs, zenith) == 36);
static_assert(offsetof(NSTNObs, slope_dist) == 40);
static_assert(offsetof(NSTNObs, horiz_dist) == 48);
static_assert(offsetof(NSTNObs, height_diff) == 56);
static_assert(offsetof(NSTNObs, height_offset) == 64);

struct NSTNResidual {
    int32_t direction; // 1/16 arc-second
    double distance;
    double height;
};
static_assert(sizeof(NSTNResidual) == 24);
static_assert(offsetof(NSTNResidual, direction) == 0);
static_assert(offsetof(NSTNResidual, distance) == 8);
static_assert(offsetof(NSTNResidual, height) == 16);
