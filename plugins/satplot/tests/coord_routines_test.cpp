// The known point's conversions by kind, with and without a geoid height, against gnsscalc
// called directly; degrees split and joined.

#include "plugins/satplot/coord_routines.h"

#include "outside/gnsscalc/gnsscalc.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cmath>

namespace olza::satplot::testing {
namespace {

class CoordRoutines : public testkit::DeviceTest {
protected:
    // The same datum 0 and zone 9 are passed to gnsscalc directly in the tests, so both sides
    // compute from equal input.
    const Geodesy g{0, 9};
    // A point near the origin of zone 9 as the receiver, the datum and the plane give it.
    const double lat = 36.103, lon = 140.087, h = 60.0;
};

TEST_F(CoordRoutines, ToPlaneByKind) {
    double x = 0, y = 0, z = 0, dlat = 0, dlon = 0;
    gc_DatumToPlane(0, 9, lat, lon, h, &x, &y, &z);
    // Kind 1 is a position as the receiver gives it, so it goes to the datum first and then to the
    // plane. z is only scratch here; the expected heights are built from h.
    gc_GnssToDatum(0, lat, lon, h, &dlat, &dlon, &z);
    double rx = 0, ry = 0;
    gc_DatumToPlane(0, 9, dlat, dlon, h, &rx, &ry, &z);
    struct Case {
        int kind;
        double n;
        double x, y, height;
    };
    // With N = 40 the height of 60 becomes the elevation 60 - 40 = 20; with kNoGeoid it stays 60.
    // Kind 2 is already plane, so even latitude and longitude in its fields come back untouched.
    const Case kCases[] = {
        {0, kNoGeoid, x, y, h},      {0, 40.0, x, y, h - 40.0}, {1, kNoGeoid, rx, ry, h},
        {1, 40.0, rx, ry, h - 40.0}, {2, 40.0, lat, lon, h}, // kind 2 is never changed
    };
    for (const Case& c : kCases) {
        const KnownPoint p = ToPlane(g, {c.kind, lat, lon, h}, c.n);
        // Exact equality is meant: the routine must make the same gnsscalc calls with the same
        // arguments.
        EXPECT_EQ(p.first, c.x) << c.kind << " " << c.n;
        EXPECT_EQ(p.second, c.y);
        EXPECT_EQ(p.height, c.height);
    }
}

TEST_F(CoordRoutines, ToGeodeticAndToReceiverByKind) {
    const double px = 1000.0, py = -2000.0, elev = 20.0;
    double a = 0, b = 0, z = 0;
    gc_PlaneToDatum(0, 9, px, py, elev, &a, &b, &z);
    KnownPoint p = ToGeodetic(g, {2, px, py, elev}, 40.0);
    EXPECT_EQ(p.first, a);
    EXPECT_EQ(p.second, b);
    EXPECT_EQ(p.height, 60.0); // elevation + N
    // Without the last argument no geoid height applies, and the elevation of 20 passes as the
    // height.
    EXPECT_EQ(ToGeodetic(g, {2, px, py, elev}).height, elev);
    gc_GnssToDatum(0, lat, lon, h, &a, &b, &z);
    // N is given but must not be added: only kind 2 carries an elevation, while kinds 0 and 1
    // already hold ellipsoidal heights.
    p = ToGeodetic(g, {1, lat, lon, h}, 40.0);
    EXPECT_EQ(p.first, a);
    EXPECT_EQ(p.height, h);
    p = ToGeodetic(g, {0, lat, lon, h}, 40.0);
    EXPECT_EQ(p.first, lat);
    EXPECT_EQ(p.height, h);

    gc_PlaneToGnss(0, 9, px, py, elev, &a, &b, &z);
    p = ToReceiver(g, {2, px, py, elev}, 40.0);
    EXPECT_EQ(p.first, a);
    EXPECT_EQ(p.second, b);
    EXPECT_EQ(p.height, 60.0);
    gc_DatumToGnss(0, lat, lon, h, &a, &b, &z);
    p = ToReceiver(g, {0, lat, lon, h}, 40.0);
    EXPECT_EQ(p.first, a);
    EXPECT_EQ(p.height, h);
    // The mirror of ToGeodetic: here kind 1 passes unchanged and kind 0 is converted.
    p = ToReceiver(g, {1, lat, lon, h}, 40.0);
    EXPECT_EQ(p.first, lat);
}

TEST_F(CoordRoutines, EarthCentredDistance) {
    const KnownPoint a{0, lat, lon, h};
    KnownPoint b = a;
    b.height += 250.0; // straight up
    EXPECT_NEAR(EcefDistance(g, a, b), 250.0, 1e-6);
    EXPECT_EQ(EcefDistance(g, a, a), 0.0);
}

TEST(DegreeFields, SplitAndJoin) {
    // The sign is dropped: the fields hold the magnitude only.
    const Dms d = SplitDegrees(-(36.0 + 6.0 / 60 + 13.58925 / 3600));
    EXPECT_EQ(d.degrees, 36);
    EXPECT_EQ(d.minutes, 6);
    EXPECT_NEAR(d.seconds, 13.58925, 1e-9);
    // To five decimals 59.999999″ would show as 60.00000, so it carries: seconds to 0, minutes
    // from 59 to 0, degrees from 139 to 140.
    const Dms up = SplitDegrees(139.0 + 59.0 / 60 + 59.999999 / 3600); // rounds up into the next degree
    EXPECT_EQ(up.degrees, 140);
    EXPECT_EQ(up.minutes, 0);
    EXPECT_NEAR(up.seconds, 0.0, 1e-9);
    EXPECT_NEAR(JoinDegrees(36, 6, 13.58925), 36.0 + 6.0 / 60 + 13.58925 / 3600, 1e-12);
    EXPECT_NEAR(JoinDegrees(140, 5, 2.5), 140.0 + 5.0 / 60 + 2.5 / 3600, 1e-12);
}

} // namespace
} // namespace olza::satplot::testing
