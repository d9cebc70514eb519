// The stakeout and set-up arithmetic against values worked out by hand: the remaining turn and
// its arrows, the guidance lines and record, the aim, the two kinds of target, the back-sight and
// orientation angles, the resection sightings and the benchmark height.

#include "shell/tstab/functions/stake_calc.h"
#include "shell/tstab/functions/stake_guidance.h"

#include "libs/cogokit/cogokit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace olza::tstab::stake {
namespace {

// Widens byte by byte and stops only after the terminating zero has been copied, so the result is
// always terminated. The cast through unsigned char keeps a byte of 0x80 or more from being
// sign-extended into a wrong character. The length of out isn't checked, so the caller's buffer
// must hold the padded text and its zero.
void put(const char* text, WCHAR* out) {
    while ((*out++ = static_cast<unsigned char>(*text++)) != 0) {
    }
}
// The instrument library's formats: d-mm-ss and "%.3f", right-aligned to the width.
void angle_text(int s, int width, WCHAR* out) {
    char dms[32];
    // Whole seconds split into degrees, minutes and seconds: 1000 gives 0, 16 and 40, so
    // "0-16-40". The parts are joined first so that the padding below applies to the text as a
    // whole.
    std::snprintf(dms, sizeof dms, "%d-%02d-%02d", s / 3600, s / 60 % 60, s % 60);
    char text[48];
    std::snprintf(text, sizeof text, "%*s", width, dms);
    put(text, out);
}
void dist_text(double v, int width, WCHAR* out) {
    char text[48];
    std::snprintf(text, sizeof text, "%*.3f", width, v);
    put(text, out);
}
// Both makers are passed into ComputeTurn and ComputeGuide, so the spacing in the expected lines
// below depends on these two formats.
constexpr TextMakers kTexts{angle_text, dist_text};

// dHA is the target direction less the circle reading, in seconds, brought into 0 to 1295999. Up
// to and including 648000 it is shown as it is and signed negative; above that the shorter way
// round is shown and signed positive, as 1296000 - 1295990 = 10. The link kind swaps arrows 1 and
// 2 and leaves the angle alone.
TEST(StakeCalc, RemainingTurnAndArrows) {
    struct Case {
        int dHA;
        bool link1;
        int shown, arrow, signed_angle;
    } cases[] = {
        {10, false, 10, 1, -10},     // HA 0, target 10
        {10, true, 10, 2, -10},      // mirrored on link kind 1
        {1295990, false, 10, 2, 10}, // HA 10, target 0
        {1295990, true, 10, 1, 10},
        {648000, false, 648000, 1, -648000}, // half a turn is the first case
        {648001, false, 647999, 2, 647999},
        {0, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const TurnArrow t = RemainingTurn(c.dHA, c.link1);
        EXPECT_EQ(t.shown, c.shown) << c.dHA;
        EXPECT_EQ(t.arrow, c.arrow) << c.dHA << " link1 " << c.link1;
        EXPECT_EQ(t.signed_angle, c.signed_angle) << c.dHA;
    }
    // values[0] holds the full remaining angle as degrees.mmss, 359-59-50 becoming 359.5950, while
    // values[4] holds the signed shorter angle, 0-00-10 becoming 0.0010.
    const TurnView v = ComputeTurn(1295990, false, kTexts);
    EXPECT_EQ(v.line, u"αHA      0-00-10");
    EXPECT_EQ(v.arrow, 2);
    EXPECT_DOUBLE_EQ(v.values[0], 359.5950);
    EXPECT_DOUBLE_EQ(v.values[4], 0.0010);
    // While turning there is no distance, so the five values that depend on one stay zero.
    for (int i : {1, 2, 3, 5, 6})
        EXPECT_EQ(v.values[i], 0.0);
}

TEST(StakeCalc, GuidanceLinesAndValues) {
    struct Case {
        const char* name;
        GuideInput in;
        // First index the view, second the line: view 0 shows the plain differences of angle,
        // distance and height, view 1 the moves to make. Lines carry magnitudes only; the
        // direction is in the word and the arrow.
        const char16_t* lines[2][3];
        // 0 goes with a difference that is shown as zero, -1 with an empty line.
        int arrows[2][3];
        // In order: remaining angle, left/right, forward/back, up/down, signed angle, vertical
        // difference, horizontal difference. With dHA 1295000, which is -1000", and a target at
        // 100 m, left/right is 100 * sin(-1000") = -0.485 and forward/back is 100 - 100 *
        // cos(1000") = 0.001. Left/right needs only the target's distance, so it is filled even
        // before a measurement: 10 * sin(10°) = 1.736.
        double values[7];
    } cases[] = {
        {"heights on, on the line",
         {.ha = 0, .dHA = 0, .hd = 10.25, .vd = 0.4, .target_hd = 10.0, .target_vd = 0.5},
         {{u" αHA     0-00-00", u" αHD      0.250m", u" αVD      0.100m"},
          {u" 左へ      0.000m", u" 前へ      0.250m", u" 上へ      0.100m"}},
         {{0, 1, 1}, {0, 1, 1}},
         {0.0, 0.0, 0.25, -0.1, 0.0, -0.1, 0.25}},
        {"heights off, 1000\" to the left",
         {.ha = 5, .dHA = 1295000, .hd = 100.0, .target_hd = 100.0},
         {{u" αHA     0-16-40", u" αHD      0.000m", u""}, {u" 右へ      0.485m", u" 前へ      0.001m", u""}},
         {{2, 0, -1}, {2, 1, -1}},
         {359.4320, -0.485, 0.001, 0.0, 0.1640, 0.0, 0.0}},
        {"mirrored on link kind 1",
         {.ha = 5, .dHA = 1295000, .hd = 99.9, .target_hd = 100.0, .link1 = true},
         {{u" αHA     0-16-40", u" αHD      0.100m", u""}, {u" 左へ      0.485m", u" 後へ      0.099m", u""}},
         {{1, 1, -1}, {1, 1, -1}},
         {359.4320, -0.485, -0.099, 0.0, 0.1640, 0.0, -0.1}},
        {"no distance yet",
         {.ha = 5, .dHA = 36000, .target_hd = 10.0, .target_vd = 0.5},
         {{u" αHA    10-00-00", u"", u""}, {u" 左へ      1.736m", u"", u""}},
         {{1, -1, -1}, {1, -1, -1}},
         {10.0, 1.736, 0.0, 0.0, -10.0, 0.0, 0.0}},
        {"two decimals: 0.0049 is OK",
         {.ha = 5, .dHA = 0, .hd = 10.0049, .target_hd = 10.0, .decimals = 2},
         {{u" αHA     0-00-00", u" αHD      0.00 m", u""}, {u" 左へ      0.00 m", u" 後へ      0.00 m", u""}},
         {{0, 0, -1}, {0, 0, -1}},
         {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        const Guide g = ComputeGuide(c.in, kTexts);
        for (int v = 0; v < 2; ++v)
            for (int l = 0; l < 3; ++l) {
                EXPECT_EQ(g.view[v][l].text, c.lines[v][l]) << c.name << " view " << v << " line " << l;
                EXPECT_EQ(g.view[v][l].arrow, c.arrows[v][l]) << c.name << " view " << v << " line " << l;
            }
        // The values are decimal fractions reached by arithmetic, so they are compared within 1e-9
        // and not bit for bit.
        for (int i = 0; i < 7; ++i)
            EXPECT_NEAR(g.values[i], c.values[i], 1e-9) << c.name << " value " << i + 1;
    }
}

TEST(StakeCalc, DecimalsAndTolerance) {
    // Two decimals need both arguments to agree, 1 and 2; the other pairs tried here fall back to
    // three.
    EXPECT_EQ(GuideDecimals(1, 2), 2);
    EXPECT_EQ(GuideDecimals(1, 1), 3);
    EXPECT_EQ(GuideDecimals(0, 2), 3);
    Guide g;
    g.plan = true;
    // Offsets of 0.03 and 0.04 lie exactly 0.05 from the target. The comparison is strict, which
    // is also why a tolerance of 0 fails with both offsets at zero.
    g.dLR = 0.03;
    g.dFB = 0.04;
    EXPECT_FALSE(InsideTolerance(g, 0.05)) << "the circle's edge is outside";
    EXPECT_TRUE(InsideTolerance(g, 0.051));
    g.dLR = g.dFB = 0.0;
    EXPECT_FALSE(InsideTolerance(g, 0.0)) << "a tolerance of 0 is never met";
    // The offsets are still zero here, so only the plan flag can refuse.
    g.plan = false;
    EXPECT_FALSE(InsideTolerance(g, 1.0)) << "no distance: never inside";
}

TEST(StakeCalc, AimAtTheTarget) {
    StakeTarget t{1, 1, 45.3030, 100.0, 1.0, 0, 0, 0};
    Aim a = PrepareAim(t, 1.5, 1.5);
    // 45.3030 reads as 45-30-30: 162000 + 1800 + 30 seconds.
    EXPECT_EQ(a.ha_seconds, 163830);
    EXPECT_DOUBLE_EQ(a.hd, 100.0);
    EXPECT_DOUBLE_EQ(a.vd, 1.0);
    // The elevation is atan(1 / 100) = 2062.58", and its fraction is dropped before it is taken
    // from 90° (324000"). The two equal heights of 1.5 cancel, so vd equals the target's height.
    EXPECT_EQ(a.zenith, 324000 - 2062);
    t.height = -1.0;
    // Below the horizon the same 2062 is added, which shows that the elevation is cut towards zero
    // and not the finished zenith angle.
    EXPECT_EQ(PrepareAim(t, 1.5, 1.5).zenith, 324000 + 2062);
    // Without heights there is no zenith to aim at: -1 and kNoReading mark the absence, as 0 would
    // be a real value.
    t.heights = 0;
    a = PrepareAim(t, 1.5, 1.5);
    EXPECT_EQ(a.zenith, -1);
    EXPECT_EQ(a.vd, kNoReading);
}

TEST(StakeCalc, TargetByAngleKeepsTheTypedAngle) {
    const StationRecord station{100.0, 200.0, 10.0, 1.5};
    StakeTarget t = TargetFromAngle(30.0, 10.0, true, 1.234, station, true);
    EXPECT_EQ(t.mode, 1);
    // X takes the cosine and Y the sine of the angle: 100 + 10 * cos 30° = 108.660, to the
    // millimetre. Z is the station's 10 plus 1.234, without the instrument height.
    EXPECT_DOUBLE_EQ(t.x, 108.660);
    EXPECT_DOUBLE_EQ(t.y, 205.000);
    EXPECT_DOUBLE_EQ(t.z, 11.234);
    EXPECT_DOUBLE_EQ(t.height, 1.234);
    t = TargetFromAngle(12.3456, 10.0, false, 5.0, station, true);
    // Compared exactly: the typed angle must not pass through a conversion to seconds and back.
    // The height of 5.0 given along with it is ignored because the heights are off.
    EXPECT_EQ(t.angle, 12.3456);
    EXPECT_EQ(t.height, kNoTargetValue);
    EXPECT_EQ(t.z, kNoTargetValue);
}

TEST(StakeCalc, TargetByCoordinatesInWholeSeconds) {
    const StationRecord station{0.0, 0.0, 0.0, 1.5};
    StakeTarget t{};
    ASSERT_TRUE(TargetFromCoordinates(3.0, 1.0, 0.0, false, station, &t));
    EXPECT_DOUBLE_EQ(t.angle, 18.2605) << "66365.8\" drops its fraction";
    EXPECT_DOUBLE_EQ(t.distance, 3.162);
    EXPECT_EQ(t.height, kNoTargetValue);
    EXPECT_EQ(t.z, kNoTargetValue);
    ASSERT_TRUE(TargetFromCoordinates(10.0, 10.0, 5.0, true, station, &t));
    EXPECT_DOUBLE_EQ(t.angle, 45.0);
    EXPECT_DOUBLE_EQ(t.distance, 14.142);
    EXPECT_DOUBLE_EQ(t.height, 5.0);
    EXPECT_DOUBLE_EQ(t.z, 5.0);
    // The target on the station gives no direction: refused, the target left alone.
    EXPECT_FALSE(TargetFromCoordinates(0.0, 0.0, 5.0, true, station, &t));
    // Still the 45° of the previous call, so a refusal has written nothing to the angle.
    EXPECT_DOUBLE_EQ(t.angle, 45.0);
}

TEST(StakeCalc, BackSightAndOrientation) {
    EXPECT_EQ(DirectionAngle(0, 0, 0, 10), 324000);
    EXPECT_EQ(DirectionAngle(0, 0, -10, 0), 648000);
    EXPECT_EQ(DirectionAngle(5, 5, 5, 5), -1) << "a coincident back sight gives no angle";
    const NCogoPoint known{10.0, 0.0, 0.0, NCOGO_XY};
    // The sighting is in sixteenths of a second, the present reading in whole seconds. The known
    // point lies at azimuth 0, so the result is 1500 - 1000 + 0 = 500.
    EXPECT_EQ(OrientationReading(0.0, 0.0, known, 1000 * 16, 1500), 500);
    EXPECT_EQ(OrientationReading(10.0, 0.0, known, 1000 * 16, 1500), -1) << "on the known point";
    EXPECT_EQ(OrientationReading(0.0, 0.0, known, 1000 * 16, -1), -1) << "no reading";
}

// The reading after a resection lies within one turn whatever the circle's zero: the known point
// in each quadrant and on each axis (from the station at 0, 0), the sum below zero, above a turn,
// and on the 0 and 360° edges.
TEST(StakeCalc, OrientationWrapsIntoOneTurn) {
    constexpr int d = 3600;
    const struct Case {
        double x, y;      // the known point; its azimuth in the comment
        int sighted, now; // the circle's readings at the sighting and now, seconds
        int reading;
    } cases[] = {
        {10, 0, 300 * d, 20 * d, 80 * d},       // 0°: 20 - 300 + 0 below zero
        {0, 10, 300 * d, 20 * d, 170 * d},      // 90°: 20 - 300 + 90
        {-10, 0, 10 * d, 350 * d, 160 * d},     // 180°: 350 - 10 + 180 above a turn
        {0, -10, 0, 360 * d - 1, 270 * d - 1},  // 270°: 359°59'59" + 270
        {10, 10, 45 * d, 0, 0},                 // 45°: exactly 0
        {-10, 10, 135 * d + 1, 0, 360 * d - 1}, // 135°: one second below zero
        {-10, -10, 100 * d, 200 * d, 325 * d},  // 225°: within the turn as it is
        {10, -10, 1, 45 * d + 1, 0},            // 315°: exactly a turn
        {10, -10, 359 * d, 0, 316 * d},         // 315°: sighted just before the zero, now on it
    };
    for (const Case& c : cases) {
        const NCogoPoint known{c.x, c.y, 0.0, NCOGO_XY};
        // The added 15 sixteenths must be dropped, not rounded up. In the 45° row, rounding would
        // make the sum -1 and the result 1295999 instead of 0.
        EXPECT_EQ(OrientationReading(0.0, 0.0, known, c.sighted * 16 + 15, c.now), c.reading)
            << c.x << "," << c.y << " sighted " << c.sighted << " now " << c.now;
    }
}

TEST(StakeCalc, ResectionSightingsFindTheStation) {
    // The simulated world's station and three of its targets, circle zero at azimuth 0.
    const double sx = 1000.0, sy = 2000.0;
    const std::array<NCogoPoint, 3> known{
        {{1100.0, 2050.0, 0.0, NCOGO_XY}, {950.0, 2180.0, 0.0, NCOGO_XY}, {1600.0, 2500.0, 0.0, NCOGO_XY}}};
    std::array<int, 3> angles{};
    std::array<double, 3> hds{};
    for (size_t i = 0; i < 3; ++i) {
        const double dx = known[i].X - sx, dy = known[i].Y - sy;
        double az = std::atan2(dy, dx) * 206264.80624709636;
        // atan2 is negative for a point with a smaller Y than the station. The three points here
        // all have a larger Y, so this matters only if the points are changed.
        if (az < 0)
            az += 1296000;
        // Rounded to whole seconds first, then scaled to the sixteenths that the sightings carry.
        angles[i] = static_cast<int>(std::lround(az)) * 16;
        hds[i] = std::round(std::hypot(dx, dy) * 1000.0) / 1000.0;
    }
    for (bool three : {false, true}) {
        // All three points are passed in both rounds; with two points only the first two items are
        // checked and handed to the solver.
        const auto items = ResectionSightings(known, angles, hds, three);
        // Two points: zenith 0, slope distance 1e-37 (a distance is given), the horizontal
        // distance; three points: directions alone, zenith and both distances 0.
        for (size_t i = 0; i < (three ? 3u : 2u); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(items[i].horiz_angle, angles[i]);
            EXPECT_EQ(items[i].zenith, 0);
            EXPECT_EQ(items[i].slope_dist, three ? 0.0 : 1e-37);
            EXPECT_EQ(items[i].horiz_dist, three ? 0.0 : hds[i]);
            EXPECT_EQ(items[i].height_diff, 0.0);
            EXPECT_EQ(items[i].height_offset, 0.0);
        }
        NSTNResult result{};
        NSTNResidual residuals[3]{};
        // A failed solution ends the test, since the station read below would mean nothing.
        ASSERT_EQ(NSTNMultiResect(three ? 3 : 2, items.data(), &result, residuals), 0) << three;
        // The rounding of the input sets this margin: half a second over the farthest point's 781
        // m is already about 2 mm.
        EXPECT_NEAR(result.station.X, sx, 0.005) << three;
        EXPECT_NEAR(result.station.Y, sy, 0.005) << three;
    }
}

TEST(StakeCalc, BenchmarkHeightAndLimits) {
    // The second argument is added and the last two are subtracted: 10.000 + 1.500 - 1.450 + 0.250
    // = 10.300.
    EXPECT_DOUBLE_EQ(StationZFromBenchmark(10.000, 1.500, 1.450, -0.250), 10.300);
    struct Case {
        StationRecord s;
        bool inside;
    } cases[] = {
        {{100000000.0, 0, 0, 1.5}, false},
        {{99999999.9999, -9999999.9999, 0, 1.5}, true},
        {{0, -10000000.0, 0, 1.5}, false},
        {{0, 0, 100000000.0, 1.5}, false},
    };
    // The limits themselves are outside, on either sign, and Y's limit is a tenth of that for X
    // and Z.
    for (const Case& c : cases)
        EXPECT_EQ(WithinCoordinateLimits(c.s), c.inside) << c.s.x << " " << c.s.y << " " << c.s.z;
}

TEST(StakeCalc, GuidanceRecordReadsZerosOnceWithdrawn) {
    // The guidance is state shared across the process, so the test clears it before expecting an
    // invalid record.
    ResetSharedState();
    EXPECT_FALSE(ReadStakeGuidance().valid);
    // None of the seven is zero, so a value left behind by the withdrawal would show in the last
    // loop.
    const double values[7] = {1, 2, 3, 4, 5, 6, 7};
    PublishStakeGuide(values);
    StakeGuidance g = ReadStakeGuidance();
    EXPECT_TRUE(g.valid);
    EXPECT_EQ(g.values[6], 7.0);
    WithdrawStakeGuide();
    g = ReadStakeGuidance();
    EXPECT_FALSE(g.valid);
    for (double v : g.values)
        EXPECT_EQ(v, 0.0);
}

} // namespace
} // namespace olza::tstab::stake
