// Target coordinates and the direction set, against a computation written here independently of
// the rounding library, over the shared conditions (coordinates rounded or floating, digits,
// methods).

#include "programs/handover/station_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace olza::handover {
namespace {

// Half up (method 1) or cut (method 0) to `digits` decimals on the decimal value: the scaled
// magnitude is first taken to the nearest millionth, as the shared rounding rule says.
double Ref(double v, int digits, int method) {
    const double scale = std::pow(10.0, digits);
    // Noise in the product is removed before the floor: 0.29 * 100 can come out just under 29, and
    // a cut would then give 0.28.
    const double m = std::round(std::fabs(v) * scale * 1e6) / 1e6;
    const double r = method == 0 ? std::floor(m) : std::floor(m + 0.5);
    // Working on the magnitude and restoring the sign sends halves away from zero and cuts towards
    // zero: -9.8765 at two decimals becomes -9.88 or -9.87.
    return std::copysign(r / scale, v);
}

// The angle is packed as degrees, then two digits each of minutes and seconds, with any further
// digits a fraction of a second: 37.2531456 is 37° 25' 31.456".
double DmsToRad(double dms) {
    const double d = std::floor(dms);
    // The small addition keeps a whole minute whole. A 15 that arrives as 14.9999999999999 would
    // otherwise become 14 minutes and 100 seconds, 40 seconds too much.
    const double m = std::floor((dms - d) * 100 + 1e-9);
    const double s = ((dms - d) * 100 - m) * 100;
    return (d + m / 60 + s / 3600) * std::numbers::pi / 180;
}

// Measured values are rounded before they are used and coordinates only once, on the finished sum;
// rounding in another order can change the last digit.
Coordinates Reference(const Conditions& c, const Station& s, double dms, double hd, double vd) {
    const auto coord = [&](double v) { return c.zhyCmp == 0 ? Ref(v, c.zhyKeta, c.zhyHoho) : v; };
    // Zero digits here means the sine and cosine stay unrounded, not that they become whole
    // numbers.
    const auto trig = [&](double v) { return c.sinKeta == 0 ? v : Ref(v, c.sinKeta, c.sinHoho); };
    vd = Ref(vd, c.higKeta, c.higHoho);
    hd = Ref(hd, c.disKeta, c.disHoho);
    // The angle's seconds rounded to the angle condition's decimals.
    const double seconds = Ref(DmsToRad(dms) * 648000 / std::numbers::pi, c.angKeta, c.angHoho);
    const double angle = seconds * std::numbers::pi / 648000;
    return {coord(trig(std::cos(angle)) * hd + s.x), coord(trig(std::sin(angle)) * hd + s.y),
            coord(s.instrumentHeight + s.z + vd - s.targetHeight)};
}

TEST(TargetCoordinates, HandValue) {
    const Station s{100, 200, 10, 1.5, 1.2};
    // The distance drops to 50.000 first, so x is 100 + 50 * cos 30° = 143.3013; the raw 50.0004
    // would give 143.3016. Height is 10 + 1.5 + 2.346 - 1.2 = 12.646.
    const Coordinates p = TargetCoordinates(Conditions{}, s, 30.0, 50.0004, 2.3456);
    EXPECT_DOUBLE_EQ(p.x, 143.3013);
    EXPECT_DOUBLE_EQ(p.y, 225.0);
    EXPECT_DOUBLE_EQ(p.z, 12.646);
    Conditions floating;
    // Only the coordinates are left unrounded; the distance still enters as 50.000.
    floating.zhyCmp = 1;
    const Coordinates f = TargetCoordinates(floating, s, 30.0, 50.0004, 2.3456);
    EXPECT_NEAR(f.x, 143.30127018922195, 1e-9);
    EXPECT_NEAR(f.y, 225.0, 1e-9);
}

TEST(TargetCoordinates, AgainstIndependentComputation) {
    Conditions rounded;
    Conditions floating;
    floating.zhyCmp = 1;
    Conditions cut3;
    // Cutting goes towards zero for both signs: a distance of 123.4567 becomes 123.45 and a height
    // difference of -33.3337 becomes -33.33.
    cut3.zhyKeta = 3, cut3.zhyHoho = 0, cut3.disKeta = 2, cut3.disHoho = 0, cut3.higKeta = 2,
    cut3.higHoho = 0;
    Conditions trig6;
    trig6.sinKeta = 6, trig6.sinHoho = 1, trig6.zhyKeta = 2;
    // Whole metres, and the angle's seconds to one and two decimals.
    Conditions whole;
    // With whole metres the 0.1234 distance becomes 0, so that target falls on the station itself.
    whole.zhyKeta = 0, whole.disKeta = 0, whole.higKeta = 0;
    Conditions seconds1;
    seconds1.angKeta = 1, seconds1.zhyKeta = 4;
    Conditions seconds2;
    seconds2.angKeta = 2, seconds2.angHoho = 0, seconds2.zhyCmp = 1;
    const Conditions conditions[] = {rounded, floating, cut3, trig6, whole, seconds1, seconds2};
    const Station stations[] = {
        {0, 0, 0, 0, 0}, {-12345.678, 54321.123, 101.25, 1.456, 1.3}, {5, -5, -3, 0, -1.1}};
    struct Shot {
        double dms, hd, vd;
    };
    const Shot shots[] = {
        {0.0, 10.0, 0.0},           {45.1230, 123.4567, -2.3411},  {123.4512, 0.1234, 0.0123},
        {180.0001, 987.6543, 12.3}, {271.5959, 33.3333, -33.3337}, {359.5959, 1.0001, 5.5551},
        {37.2531456, 456.789, 1.5}, {212.0405987, 12.5, -0.5}};
    for (const Conditions& c : conditions)
        for (const Station& s : stations)
            for (const Shot& shot : shots) {
                SCOPED_TRACE(testing::Message()
                             << "zhyCmp " << c.zhyCmp << " keta " << c.zhyKeta << " angle digits "
                             << c.angKeta << " station " << s.x << " angle " << shot.dms);
                const Coordinates got = TargetCoordinates(c, s, shot.dms, shot.hd, shot.vd);
                const Coordinates want = Reference(c, s, shot.dms, shot.hd, shot.vd);
                // The tolerance absorbs floating-point noise but is far below the 0.0001 step of
                // four-decimal coordinates, so a value rounded the wrong way still fails.
                EXPECT_NEAR(got.x, want.x, 1e-7);
                EXPECT_NEAR(got.y, want.y, 1e-7);
                EXPECT_NEAR(got.z, want.z, 1e-7);
            }
}

TEST(Station, LoadedValuesAreRounded) {
    Conditions c;
    c.zhyKeta = 2, c.higKeta = 2;
    const Station s = RoundedStation(c, {1.23456, -9.8765, 3.005001, 1.2345, -1.2351});
    EXPECT_DOUBLE_EQ(s.x, 1.23);
    EXPECT_DOUBLE_EQ(s.y, -9.88);
    EXPECT_DOUBLE_EQ(s.z, 3.01);
    EXPECT_DOUBLE_EQ(s.instrumentHeight, 1.23);
    EXPECT_DOUBLE_EQ(s.targetHeight, -1.24);
}

TEST(DirectionSet, WholeSecondsTowardsTheBacksight) {
    struct Case {
        double x1, y1, x2, y2;
        long seconds;
    };
    // Angles run from the +X axis towards +Y within one turn of 1296000 seconds. From (10,10) to
    // (110,9) the angle is about -2062.58 seconds, which wraps to 1293937.
    const Case cases[] = {
        {0, 0, 0, 100, 324000}, {0, 0, 100, 0, 0},         {0, 0, -100, -100, 810000},
        {0, 0, -5, 0, 648000},  {10, 10, 110, 9, 1293937}, {0, 0, 100, 100, 162000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirectionSeconds(Conditions{}, c.x1, c.y1, c.x2, c.y2), c.seconds);
}

} // namespace
} // namespace olza::handover
