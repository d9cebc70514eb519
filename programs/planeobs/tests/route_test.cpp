// Route accuracy: legs averaged from a station's faces, and the closures of a three-station
// traverse with an attachment point, against a plain computation written out here.

#include "programs/planeobs/route_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace olza::planeobs {
namespace {

constexpr double kSecond = std::numbers::pi / 648000;

int Sec(int d, int m, int s) {
    return (d * 60 + m) * 60 + s;
}

CheckEntry Face(int step, int haSeconds, int vaSeconds, double sd1 = 0, double sd2 = 0) {
    CheckEntry e;
    e.faceStep = step;
    haSeconds = ((haSeconds % 1296000) + 1296000) % 1296000;
    e.ha = haSeconds / 3600 + (haSeconds / 60 % 60) / 100.0 + (haSeconds % 60) / 10000.0;
    e.va = vaSeconds / 3600 + (vaSeconds / 60 % 60) / 100.0 + (vaSeconds % 60) / 10000.0;
    e.sd1 = sd1;
    e.sd2 = sd2;
    e.distanceFlag = sd1 > 0 || sd2 > 0;
    return e;
}

// One face pair of backsight and forward point per entry of the arrays.
LegInput Leg(const std::vector<CheckEntry>& backsight, const std::vector<CheckEntry>& forward) {
    LegInput in;
    for (const CheckEntry& e : backsight)
        in.backsight[static_cast<size_t>(e.faceStep)] = &e;
    for (const CheckEntry& e : forward)
        in.forward[static_cast<size_t>(e.faceStep)] = &e;
    in.verticalCount = 1;
    return in;
}

TEST(Route, LegsAveragedFromTheFaces) {
    // 359°59'58" and 0°00'02" average to 0°, not 180°.
    const std::vector<CheckEntry> bs = {Face(0, 0, Sec(90, 0, 0)), Face(1, Sec(180, 0, 0), Sec(270, 0, 0))};
    const std::vector<CheckEntry> f = {Face(0, Sec(359, 59, 58), Sec(89, 0, 0), 50.0),
                                       Face(1, Sec(180, 0, 2), Sec(271, 0, 0), 50.002)};
    std::optional<planeobs::Leg> leg = AverageLeg(Leg(bs, f));
    ASSERT_TRUE(leg.has_value());
    EXPECT_NEAR(std::remainder(leg->angle, 2 * std::numbers::pi), 0.0, 1e-9);
    // The vertical angle of 89° in both faces; the mean slope distance 50.001.
    EXPECT_NEAR(leg->distance, std::round(50.001 * std::sin(89 * std::numbers::pi / 180) * 1000) / 1000,
                1e-9);

    // One face only: the 1r direction, angle and the one distance.
    const std::vector<CheckEntry> f1 = {Face(0, Sec(45, 0, 0), Sec(90, 0, 0), 80.0)};
    leg = AverageLeg(Leg(bs, f1));
    ASSERT_TRUE(leg.has_value());
    EXPECT_NEAR(leg->angle, Sec(45, 0, 0) * kSecond, 1e-9);
    EXPECT_NEAR(leg->distance, 80.0, 1e-9);

    // 1r, 1L and 2L without 2r do not pair up.
    const std::vector<CheckEntry> bs3 = {bs[0], bs[1], Face(2, Sec(270, 0, 0), Sec(270, 0, 0)),
                                         Face(3, Sec(90, 0, 0), Sec(90, 0, 0))};
    const std::vector<CheckEntry> f3 = {f[0], f[1], Face(2, Sec(270, 0, 0), Sec(271, 0, 0))};
    EXPECT_FALSE(AverageLeg(Leg(bs3, f3)).has_value());
    // More forward faces than backsight faces.
    EXPECT_FALSE(AverageLeg(Leg({bs[0]}, f)).has_value());
}

TEST(Route, ThreeStationTraverseClosesOnItsArrivalAndAttachment) {
    // Start A (0,0) oriented on B (100,0); stations A, P (0,100), arrival C (100,100); attachment
    // D (200,100). Angles in whole seconds as the legs give them; the last leg has no distance.
    const XY a{0, 0}, b{100, 0}, c{100, 100}, d{200, 100};
    const int angles[3] = {Sec(90, 0, 1), Sec(90, 0, 0), Sec(179, 59, 50)};
    const double distances[3] = {100.0, 100.001, 0};
    std::vector<planeobs::Leg> legs;
    for (int k = 0; k < 3; ++k)
        legs.push_back({angles[k] * kSecond, distances[k]});
    const RouteClosure r = ComputeClosure(a, b, c, d, legs);

    // The same carried by hand: azimuth of the first sight, then each angle plus half a turn.
    double alpha = std::atan2(b.y - a.y, b.x - a.x);
    double x = a.x, y = a.y, total = 0;
    for (int k = 0; k < 3; ++k) {
        alpha += angles[k] * kSecond + (k == 0 ? 0 : std::numbers::pi);
        x += distances[k] * std::cos(alpha);
        y += distances[k] * std::sin(alpha);
        total += distances[k];
    }
    ASSERT_EQ(r.points.size(), 3u);
    EXPECT_NEAR(r.dx, x - c.x, 0.0015);
    EXPECT_NEAR(r.dy, y - c.y, 0.0015);
    EXPECT_LT(r.distance, 0.003) << "the traverse closes within 3 mm";
    EXPECT_NEAR(r.total, total, 1e-9);
    ASSERT_TRUE(r.angular.has_value());
    // α(last) is 359°59'51" against an attachment azimuth of 0°: −9", not 359°59'51".
    EXPECT_NEAR(*r.angular / kSecond, -9.0, 0.01);

    // Without an attachment point there is no angular closure.
    legs.pop_back();
    EXPECT_FALSE(ComputeClosure(a, b, c, std::nullopt, legs).angular.has_value());
}

TEST(Route, ChainTakesEachStationOnceFirstUntakenFirst) {
    // Stations 0 and 2 both stand on 1 looking back at 9; 0 is taken first.
    const std::vector<RouteStation> stations = {
        {1, 9, 2}, {2, 1, 3}, {1, 9, 2}, {3, 2, 4}, {5, 6, 0},
    };
    EXPECT_EQ(ChainStations(stations, 1, 9, 3, 4), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(ChainStations(stations, 1, 9, 3, 0), (std::vector<int>{0, 1}));
    EXPECT_TRUE(ChainStations(stations, 7, 9, 3, 0).empty());
}

} // namespace
} // namespace olza::planeobs
