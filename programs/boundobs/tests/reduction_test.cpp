// The reductions and the judgement of a side against geometry known in the test: the tolerance
// table, the rounding steps, both vertical-angle conventions, the tape, methods 1 and 3 against
// distances computed here from the points, and a side without coordinates.

#include "programs/boundobs/side_reduction.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace olza::boundobs {
namespace {

using records::SideRecord;

// ddd.mmss of a direction in degrees, to a tenth of a second.
double Dms(double degrees) {
    degrees = std::fmod(degrees + 720.0, 360.0);
    const long tenths = std::lround(degrees * 36000.0);
    const long d = tenths / 36000, m = (tenths / 600) % 60;
    const double s = double(tenths % 600) / 10.0;
    return double(d) + double(m) / 100.0 + s / 10000.0;
}

double Azimuth(double fromX, double fromY, double toX, double toY) {
    return std::atan2(toY - fromY, toX - fromX) * 180.0 / std::numbers::pi;
}

std::map<int, std::pair<double, double>> g_points;

int Lookup(int number, double* x, double* y) {
    *x = *y = 0;
    const auto it = g_points.find(number);
    if (it == g_points.end())
        return 1;
    *x = it->second.first;
    *y = it->second.second;
    return 0;
}

// A direct side of a level sight at distance d from A (1) to B (2), B listed at S along X.
SideRecord Direct(double d) {
    SideRecord s;
    s.method = records::kSideDirect;
    s.pointA = 1;
    s.pointB = 2;
    s.obs1 = {0.0, 90.0, d, d};
    return s;
}

Reduction Plain(int n = 2000, int fixed = 20) {
    Reduction r;
    r.conditions.toleranceDivisor = n;
    r.conditions.minimumLength = fixed;
    return r;
}

TEST(SideJudgement, ToleranceAndVerdictTable) {
    const struct {
        int n;
        double s, d; // computed and observed distances, m
        double tolerance, difference;
        const char16_t* verdict;
    } cases[] = {
        {2000, 12.000, 12.000, 10.0, 0, u"ＯＫ"},  // S under the fixed value: 20 m counts
        {2000, 20.000, 20.010, 10.0, 10, u"ＯＫ"}, // |d| = T
        {2000, 20.000, 20.011, 10.0, 11, u"ＮＧ"},
        {2000, 150.000, 149.925, 75.0, -75, u"ＯＫ"},
        {1000, 50.000, 50.000, 50.0, 0, u"ＯＫ"},
        {2000, 25.100, 25.112, 12.55, 12, u"ＯＫ"}, // against the unrounded T
        {2000, 25.100, 25.113, 12.55, 13, u"ＮＧ"},
    };
    for (const auto& c : cases) {
        g_points = {{1, {0.0, 0.0}}, {2, {c.s, 0.0}}};
        const Judgement j = JudgeSide(Plain(c.n), Direct(c.d), Lookup);
        EXPECT_TRUE(j.coordinates);
        EXPECT_DOUBLE_EQ(j.computed, c.s) << c.s;
        EXPECT_DOUBLE_EQ(j.observed, c.d) << c.d;
        EXPECT_DOUBLE_EQ(j.tolerance, c.tolerance) << c.s;
        EXPECT_EQ(j.difference, c.difference) << c.d;
        EXPECT_EQ(j.verdict, c.verdict) << c.s << " " << c.d;
    }
}

TEST(SideJudgement, WithoutCoordinatesStillShowsTheObservedDistance) {
    for (auto points : {std::map<int, std::pair<double, double>>{{1, {0.0, 0.0}}},
                        std::map<int, std::pair<double, double>>{{2, {5.0, 0.0}}}}) {
        g_points = points;
        const Judgement j = JudgeSide(Plain(), Direct(12.345), Lookup);
        EXPECT_FALSE(j.coordinates);
        EXPECT_DOUBLE_EQ(j.observed, 12.345);
        EXPECT_FALSE(j.observedText.empty());
        EXPECT_EQ(j.computedText, u"--------");
        EXPECT_EQ(j.differenceText, u"-----");
        EXPECT_EQ(j.toleranceText, u"-----");
        EXPECT_EQ(j.verdict, u"座標なし");
    }
}

TEST(SideReduction, SeaLevelScaleAndRounding) {
    EXPECT_DOUBLE_EQ(ReduceDistance(1.0, 100.0, 100.0), 99.998); // 100 × R / (R + 100) = 99.99843
    EXPECT_DOUBLE_EQ(ReduceDistance(1.0, 0.0, 123.4567), 123.457) << "no sea-level step, still rounded";
    EXPECT_DOUBLE_EQ(ReduceDistance(0.0, 0.0, 10.0), 10.0) << "a scale factor of 0 is not applied";
    EXPECT_DOUBLE_EQ(ReduceDistance(0.9999, 0.0, 1000.0), 999.9);
    Reduction r = Plain();
    // The mean slope distance is rounded before the reduction: (10.0004 + 10.0005) / 2 = 10.00045 → 10.000.
    EXPECT_DOUBLE_EQ(MeanReducedDistance(r, 10.0004, 10.0005, std::numbers::pi / 2), 10.0);
    // A level sight: zenith 90° from the zenith, 0 from the horizon.
    EXPECT_DOUBLE_EQ(SlopeToReduced(r, std::numbers::pi / 2, 50.0), 50.0);
    r.horizonZero = true;
    EXPECT_DOUBLE_EQ(SlopeToReduced(r, 0.0, 50.0), 50.0);
}

TEST(SideReduction, Tape) {
    Reduction r = Plain();
    SideRecord s;
    s.method = records::kSideTape;
    s.tape = {0.0, 0.0, 20, {}, 30.0};
    EXPECT_DOUBLE_EQ(ObservedDistance(r, s), 30.0) << "standard temperature, no correction, level";
    s.tape.elevationA = 10.0;
    s.tape.elevationB = 4.0;
    s.tape.tapeLength = 10.0;
    EXPECT_DOUBLE_EQ(ObservedDistance(r, s), 8.0) << "√(10² − 6²)";
    s.tape.tapeLength = 6.0;
    EXPECT_EQ(ObservedDistance(r, s), 0.0) << "not longer than the height difference";
    // 30 °C against 20 °C; the correction in mm per 50 m.
    s.tape = {0.0, 0.0, 30, {}, 50.0};
    r.conditions.constantCorrection = 5.0;
    EXPECT_DOUBLE_EQ(ObservedDistance(r, s), 50.011)
        << "50 × (1 + 10 × 1.16e-5 + 5 × 0.001 × 0.02) = 50.0108";
    // A damaged block's temperature: the difference does not overflow, the length is negative.
    s.tape = {0.0, 0.0, INT32_MIN, {}, 1.0};
    r.conditions.standardTemperature = 235;
    EXPECT_EQ(ObservedDistance(r, s), 0.0);
    s.method = 9;
    EXPECT_EQ(ObservedDistance(r, s), 0.0) << "an unknown method";
}

TEST(SideReduction, TwoSidesAndEccentricAgainstThePoints) {
    const Reduction r = Plain();
    const double ax = 30.0, ay = 40.0, bx = -20.0, by = 45.0;
    const double ab = std::hypot(ax - bx, ay - by);

    // Method 1 from a station O at the origin; level sights, both distances alike.
    SideRecord two;
    two.method = records::kSideTwoSides;
    two.obs1 = {Dms(Azimuth(0, 0, ax, ay)), 90.0, std::hypot(ax, ay), std::hypot(ax, ay)};
    two.obs2 = {Dms(Azimuth(0, 0, bx, by)), 90.0, std::hypot(bx, by), std::hypot(bx, by)};
    EXPECT_NEAR(ObservedDistance(r, two), ab, 0.001);

    // Method 3: B seen from an eccentric point E whose circle is turned 57° against O's.
    const double ex = 10.0, ey = 60.0, turn = 57.0;
    SideRecord ecc;
    ecc.method = records::kSideEccentric;
    ecc.obs1 = two.obs1;
    ecc.obs3 = {Dms(Azimuth(0, 0, ex, ey)), 90.0, std::hypot(ex, ey), std::hypot(ex, ey)};
    ecc.obs2 = {Dms(Azimuth(ex, ey, bx, by) - turn), 90.0, std::hypot(bx - ex, by - ey),
                std::hypot(bx - ex, by - ey)};
    ecc.stationHa = Dms(Azimuth(ex, ey, 0, 0) - turn);
    EXPECT_NEAR(ObservedDistance(r, ecc), ab, 0.001);
}

} // namespace
} // namespace olza::boundobs
