// Differences of two observations of a point: the judgement against millimetre limits, heights
// compared like with like, the local frame at the base station, and the labels of the earlier
// observations.

#include "programs/kinobs/differences.h"

#include "outside/gnsscalc/gnsscalc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace olza::kinobs {
namespace {

const gnsscommon::GeoSetting kGeo{0, 9};
constexpr double kLat = 36.103, kLon = 140.087, kHeight = 65.2;

// An observation moved north, east and up from the simulator's position.
records::RtkObsRec At(double north, double east, double up = 0.0, double geoid = records::kNoGeoid) {
    double x = 0, y = 0, h = 0;
    EXPECT_EQ(gc_GnssToPlane(0, 9, kLat, kLon, kHeight, &x, &y, &h), 0);
    records::RtkObsRec r;
    EXPECT_EQ(gc_PlaneToGnss(0, 9, x + north, y + east, h + up, &r.latitude, &r.longitude, &r.height), 0);
    r.geoid = geoid;
    return r;
}

records::BaseStationRec BaseAt(double lat, double lon) {
    records::BaseStationRec b;
    b.kind = records::kPosGnss;
    b.a = lat;
    b.b = lon;
    b.c = kHeight;
    return b;
}

TEST(Differences, JudgedInWholeMillimetresAgainstTheLimit) {
    const struct {
        double d;
        int limit;
        const char16_t* result;
    } cases[] = {{0.013, 12, u"NG"}, {0.013, 13, u"OK"},  {0.013, 0, u""},     {0.020, 20, u"OK"},
                 {0.021, 20, u"NG"}, {-0.030, 20, u"NG"}, {-0.020, 20, u"OK"}, {0.5, -1, u""}};
    for (const auto& c : cases)
        EXPECT_EQ(Judge(c.d, c.limit), c.result) << c.d << " against " << c.limit;
}

TEST(Differences, PlaneAndEarthCentredDifferencesOfTwoObservations) {
    const Differences d = Compare(kGeo, At(0.013, -0.021, 0.030), At(0, 0), nullptr, 1);
    EXPECT_NEAR(d.dx, 0.013, 1e-9);
    EXPECT_NEAR(d.dy, -0.021, 1e-9);
    EXPECT_NEAR(d.dh, 0.030, 1e-9);
    EXPECT_EQ(Judge(d.dx, 12), u"NG");
    EXPECT_EQ(Judge(d.dx, 13), u"OK");
    EXPECT_NEAR(std::hypot(d.ex, d.ey, d.ez), std::hypot(0.013, 0.021, 0.030), 0.002);
    EXPECT_FALSE(d.neu.has_value()) << "no base record: no local frame (not 0° N 0° E)";
}

TEST(Differences, HeightsAreComparedLikeWithLike) {
    const struct {
        double geoidA, geoidB, dh;
    } cases[] = {
        {40.0, 41.0, 1.0},                           // two elevations
        {records::kNoGeoid, records::kNoGeoid, 0.0}, // two ellipsoidal heights
        {40.0, records::kNoGeoid, 0.0},              // one of each: both ellipsoidal, not 40 m apart
        {records::kNoGeoid, 40.0, 0.0},
    };
    for (const auto& c : cases) {
        const Differences d = Compare(kGeo, At(0, 0, 0, c.geoidA), At(0, 0, 0, c.geoidB), nullptr, 1);
        EXPECT_NEAR(d.dh, c.dh, 1e-9) << c.geoidA << " " << c.geoidB;
    }
}

TEST(Differences, LocalFrameAtTheBaseStation) {
    // One metre straight up at the point: at a base on the spot all of it is up; at a base far
    // to the south-west the same vector leans north and east in that base's frame.
    const records::RtkObsRec a = At(0, 0, 1.0), b = At(0, 0);
    const records::BaseStationRec here = BaseAt(kLat, kLon), far = BaseAt(30.0, 130.0);
    const Differences d1 = Compare(kGeo, a, b, &here, 1);
    ASSERT_TRUE(d1.neu.has_value());
    EXPECT_NEAR((*d1.neu)[0], 0.0, 0.0015);
    EXPECT_NEAR((*d1.neu)[1], 0.0, 0.0015);
    EXPECT_NEAR((*d1.neu)[2], 1.0, 0.0015);
    const Differences d2 = Compare(kGeo, a, b, &far, 1);
    ASSERT_TRUE(d2.neu.has_value());
    EXPECT_GT((*d2.neu)[0], 0.09);
    EXPECT_GT((*d2.neu)[1], 0.14);
    EXPECT_LT((*d2.neu)[2], 0.99);
}

TEST(Differences, LabelsOfEarlierObservations) {
    const struct {
        int kind, remeasure;
        const char16_t *plain, *quasi;
    } cases[] = {{0, 0, u"観測", u"往路(1)→"},
                 {1, 0, u"検測", u"←復路(1)"},
                 {2, 3, u"再測3", u"再測3(1)→"},
                 {3, 0, u"点検", u"復路(1)→"},
                 {0, 0, u"観測", u"往路(2)→"},
                 {2, 3, u"再測3", u"再測3(2)→"},
                 {2, 1, u"再測1", u"再測1(1)→"},
                 {2, 6, u"", u""},
                 {5, 0, u"", u""}};
    std::array<int, 8> plainCounts{}, quasiCounts{};
    for (const auto& c : cases) {
        records::RtkObsRec r;
        r.kind = static_cast<uint8_t>(c.kind);
        r.remeasure = static_cast<uint8_t>(c.remeasure);
        EXPECT_EQ(ComparisonLabel(r, false, plainCounts), c.plain);
        EXPECT_EQ(ComparisonLabel(r, true, quasiCounts), c.quasi) << c.kind << " " << c.remeasure;
    }
}

} // namespace
} // namespace olza::kinobs
