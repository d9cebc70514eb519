#pragma once
// The arithmetic of the stakeout and the station set-up, apart from the screens: the remaining
// turn and its arrow, the guidance lines and values, the aim at the target, the target from an
// angle and distance or from coordinates, the back-sight and orientation angles, the resection
// sightings and the station height from a benchmark. The instrument's readings and its text
// functions come in as arguments, so that the screens and the tests share one path.

#include "shell/tstab/ts_settings.h"
#include "shell/tstab/ts_shared.h"

#include "libs/cogokit/cogo_records.h"

#include "platform/core/types.h"

#include <array>
#include <string>

namespace olza::tstab::stake {

inline constexpr double kNoReading = 1e-37; // a distance the instrument has not given
inline constexpr int kFullTurn = 1296000;   // arc-seconds
inline constexpr int kHalfTurn = 648000;
inline constexpr double kRadPerSec = 4.84813681109536e-06;
// The bounds of a coordinate the pages take and a station may hold.
inline constexpr double kCoordLow = -9999999.9999;
inline constexpr double kCoordHigh = 99999999.9999;

// The display texts of the instrument library (TSLINKGenAngleString, TSLINKGenDistString).
using AngleTextFn = void (*)(int arcsec, int width, WCHAR* out);
using DistTextFn = void (*)(double metres, int width, WCHAR* out);
struct TextMakers {
    AngleTextFn angle;
    DistTextFn dist;
};

// Arrow images: -1 none, 0 "OK", 1 and 2 the two arrows of the picture.
struct TurnArrow {
    int shown; // the angle still to turn, the short way round
    int arrow;
    int signed_angle; // -dHA up to half a turn, else the rest of the turn
};
// dHA is the rounded target direction minus the reading, 0 up to a full turn; link1: the
// instrument is on link kind 1, whose arrows are mirrored.
TurnArrow RemainingTurn(int dHA, bool link1);

// Arrows of a signed difference: "mirrored" as the left/right and distance arrows are drawn,
// "plain" as the up/down arrows.
int MirroredArrow(double v, bool link1);
int PlainArrow(double v);

// The target as the turning and guidance pages aim at it.
struct Aim {
    int ha_seconds; // the kept angle in whole seconds, before the instrument's rounding
    double hd;
    double vd;  // kNoReading without heights
    int zenith; // -1 without heights
};
Aim PrepareAim(const StakeTarget& target, double targetHeight, double instrumentHeight);

// The seven values of the guidance record in their order, and the two views of three lines.
struct GuideLine {
    std::u16string text;
    int arrow = -1;
};
struct Guide {
    // No braces: clang 14 crashes on a nested array of this struct initialised with {}; each
    // line's own initialisers give the same values.
    std::array<std::array<GuideLine, 3>, 2> view;
    std::array<double, 7> values{};
    double dLR = 0.0;
    double dFB = 0.0;
    bool plan = false; // dLR and dFB were computed
};
struct GuideInput {
    int ha = -1; // the reading, -1 none
    int dHA = 0; // rounded remaining angle, used when ha is present
    double hd = kNoReading;
    double vd = kNoReading;
    double target_hd = 0.0;
    double target_vd = kNoReading;
    bool link1 = false;
    int decimals = 3;
};
Guide ComputeGuide(const GuideInput& in, const TextMakers& texts);
// The line of the turning page and its guidance values (value 1 and 5, the rest 0).
struct TurnView {
    std::u16string line;
    int arrow = -1;
    std::array<double, 7> values{};
};
TurnView ComputeTurn(int dHA, bool link1, const TextMakers& texts);
// 2 while the two-decimal condition is on and the distance mode is tracking (2), else 3.
int GuideDecimals(int twoDecimals, int distMode);
// Whether a reading lies inside the tolerance circle (never with a tolerance of 0).
bool InsideTolerance(const Guide& guide, double tolerance);
// A distance text of the guidance: the instrument's text of |v|, its eighth character blanked
// when only two decimals are shown.
std::u16string GuideDistance(double v, int decimals, DistTextFn dist);

// Mode 1: the target from a direction angle (ddd.mmss) and a horizontal distance. The angle is
// kept as typed; X, Y (and Z with heights) are rounded to 3 decimals.
StakeTarget TargetFromAngle(double angle, double distance, bool heights, double heightDiff,
                            const StationRecord& station, bool zenithZero);
// Mode 0: the target from coordinates; false when the library cannot give a direction (the
// target on the station), with the target left unchanged.
bool TargetFromCoordinates(double x, double y, double z, bool heights, const StationRecord& station,
                           StakeTarget* target);

// The direction angle from the station to a point in whole arc-seconds; -1 when the library
// cannot give one (a missing or coincident point).
int DirectionAngle(double fromX, double fromY, double toX, double toY);
// The reading to set after a resection, from the station to known point `known`, sighted at
// sightingAngle16 (1/16"): the current reading less that sighting plus the azimuth, within one
// turn (0 up to a full turn), not yet rounded; -1 when the azimuth cannot be computed or there is
// no current reading (-1).
int OrientationReading(double stationX, double stationY, const NCogoPoint& known, int sightingAngle16,
                       int currentHa);
// The sightings passed to the resection: each known point with its direction (1/16") and, for a
// two-point resection, its measured horizontal distance.
std::array<NSTNObs, 3> ResectionSightings(const std::array<NCogoPoint, 3>& known,
                                          const std::array<int, 3>& angles16,
                                          const std::array<double, 3>& distances, bool threePoint);
// Station Z from a benchmark sighting, rounded to 3 decimals.
double StationZFromBenchmark(double benchmark, double targetHeight, double instrumentHeight, double vd);
// One number in a printf format, as the pages show it ("%.3f", "X:%12.3f\n").
std::u16string Formatted(const char* format, double v);
// X, Y and Z each within -9999999.9999 .. 99999999.9999.
bool WithinCoordinateLimits(const StationRecord& station);

} // namespace olza::tstab::stake
