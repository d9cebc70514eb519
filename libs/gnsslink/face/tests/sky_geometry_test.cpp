// The sky plot's circle, satellite points, mask circle and sun marker.

#include "libs/gnsslink/face/sky_geometry.h"

#include <gtest/gtest.h>

namespace olza::gnss {
namespace {

TEST(SkyGeometry, CircleOfTheControl) {
    const PlotCircle c = PlotCircleOf(RECT{0, 0, 200, 160});
    EXPECT_EQ(c.radius, 64);
    EXPECT_EQ(c.cx, 100);
    EXPECT_EQ(c.cy, 80);
    EXPECT_EQ(c.plot.left, 36);
    EXPECT_EQ(c.plot.bottom, 144);
}

TEST(SkyGeometry, SatellitePoints) {
    PlotCircle c;
    c.cx = 100;
    c.cy = 100;
    c.radius = 90;
    const struct {
        int azimuth, elevation;
        LONG x, y;
    } cases[] = {{0, 0, 100, 10},     {90, 0, 190, 100},   {180, 0, 100, 190}, {270, 0, 10, 100},
                 {180, 45, 100, 145}, {123, 90, 100, 100}, {0, -10, 100, 0}};
    for (const auto& k : cases) {
        const POINT p = SkyPoint(c, k.azimuth, k.elevation);
        EXPECT_EQ(p.x, k.x) << k.azimuth << "/" << k.elevation;
        EXPECT_EQ(p.y, k.y) << k.azimuth << "/" << k.elevation;
    }
}

TEST(SkyGeometry, MaskCircle) {
    PlotCircle c = PlotCircleOf(RECT{0, 0, 200, 160});
    EXPECT_EQ(MaskRect(c, 15).right - c.cx, 54);
    EXPECT_EQ(MaskRect(c, 0).left, c.plot.left);
    const RECT point = MaskRect(c, 90);
    EXPECT_EQ(point.left, point.right);
}

TEST(SkyGeometry, SunDirectionOverTheDay) {
    EXPECT_EQ(DayNumber(1, 1), 1);
    EXPECT_EQ(DayNumber(3, 21), 80);
    EXPECT_EQ(DayNumber(12, 31), 365);
    EXPECT_DOUBLE_EQ(SunAngle(3, 21, 12, 0, 0), 270.0);
    EXPECT_DOUBLE_EQ(SunAngle(1, 1, 12, 0, 0), 270.0);
    EXPECT_DOUBLE_EQ(SunAngle(7, 1, 0, 0, 0), 90.0); // midnight: top
    // Day 80: sunrise 5.916666666666 h (right), sunset 18.083333333333 h (left).
    EXPECT_NEAR(SunAngle(3, 21, 5, 54, 59), 0.0, 0.01); // just before sunrise
    EXPECT_NEAR(SunAngle(3, 21, 18, 5, 0), 180.0, 1e-3);
    EXPECT_NEAR(SunAngle(3, 21, 9, 0, 0), 270 + 90 * 3 / (12 - 5.916666666666), 1e-9);
    // Each band of the year is used: sunrise earlier in June than in December.
    EXPECT_GT(SunAngle(6, 22, 5, 0, 0), 180.0); // the sun is up at 5:00 in June
    EXPECT_LT(SunAngle(12, 22, 5, 0, 0), 90.0); // still night in December
}

TEST(SkyGeometry, SunMarkerStandsOutsideTheCircle) {
    const PlotCircle c = PlotCircleOf(RECT{0, 0, 200, 160});
    const SunMarker noon = SunMarkerOf(c, 270.0);
    EXPECT_EQ(noon.disc.left, 100 - 4);
    EXPECT_EQ(noon.disc.top, 80 + 74 - 4);
    const SunMarker midnight = SunMarkerOf(c, 90.0);
    EXPECT_EQ(midnight.disc.top, 80 - 74 - 4);
    EXPECT_EQ(midnight.rays[0], (std::array<int, 4>{105, 6, 107, 6}));
    EXPECT_EQ(midnight.rays[2], (std::array<int, 4>{100, 11, 100, 13}));
}

} // namespace
} // namespace olza::gnss
