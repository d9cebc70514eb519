#include "outside/gnsscalc/gnsscalc.h"
#include "platform/testkit/build_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double kTenthMm = 0.0001;

TEST(GnsscalcPlane, ReferenceValues) {
    double x = 0, y = 0, h = 0;
    ASSERT_EQ(gc_GnssToPlane(0, 9, 35.681236, 139.767125, 12.0, &x, &y, &h), 0);
    EXPECT_NEAR(x, -35363.2377, kTenthMm);
    EXPECT_NEAR(y, -5992.9196, kTenthMm);
    EXPECT_EQ(h, 12.0);
    double packed_lat = 36.061358925, packed_lon = 140.051627815;
    ASSERT_EQ(gc_DatumToPlane(0, 9, gc_PackedToDeg(&packed_lat), gc_PackedToDeg(&packed_lon), 0, &x, &y, &h),
              0);
    EXPECT_NEAR(x, 11543.6883, kTenthMm);
    EXPECT_NEAR(y, 22916.2436, kTenthMm);
}

TEST(GnsscalcPlane, RoundTripsAndBadZones) {
    double x = 0, y = 0, h = 0, lat = 0, lon = 0, hh = 0;
    ASSERT_EQ(gc_GnssToPlane(0, 10, 39.7, 141.1, 50.0, &x, &y, &h), 0);
    ASSERT_EQ(gc_PlaneToGnss(0, 10, x, y, 50.0, &lat, &lon, &hh), 0);
    EXPECT_NEAR(lat, 39.7, 1e-10);
    EXPECT_NEAR(lon, 141.1, 1e-10);
    EXPECT_EQ(hh, 50.0);
    EXPECT_EQ(gc_GnssToPlane(0, 0, 39.7, 141.1, 0, &x, &y, &h), -1);
    EXPECT_EQ(gc_GnssToPlane(0, 20, 39.7, 141.1, 0, &x, &y, &h), -1);
    EXPECT_EQ(gc_PlaneToDatum(0, 20, 0, 0, 0, &lat, &lon, &h), -1);
    EXPECT_EQ(gc_GnssToPlane(0, 9, NAN, 141.1, 0, &x, &y, &h), -1);
    EXPECT_EQ(gc_GnssToPlane(0, 9, 36, 140, 0, nullptr, &y, &h), -1);
}

TEST(GnsscalcEcef, ReferenceAndBack) {
    double X = 0, Y = 0, Z = 0;
    ASSERT_EQ(gc_GnssToEcef(0, 36.0, 139.0 + 50.0 / 60, 100.0, &X, &Y, &Z), 0);
    EXPECT_NEAR(X, -3947770.4000, 0.001);
    EXPECT_NEAR(Y, 3332189.6887, 0.001);
    EXPECT_NEAR(Z, 3728250.4543, 0.001);
    double lat = 0, lon = 0, h = 0;
    ASSERT_EQ(gc_EcefToGnss(0, X, Y, Z, &lat, &lon, &h), 0);
    EXPECT_NEAR(lat, 36.0, 1e-10);
    EXPECT_NEAR(lon, 139.0 + 50.0 / 60, 1e-10);
    EXPECT_NEAR(h, 100.0, 1e-6);
}

TEST(GnsscalcDatum, TokyoShiftIsHundredsOfMetres) {
    double lat = 0, lon = 0, h = 0;
    ASSERT_EQ(gc_GnssToDatum(1, 35.681236, 139.767125, 10.0, &lat, &lon, &h), 0);
    // The Tokyo datum's coordinates of a point differ by about -11.6" in latitude, +11.6" in longitude.
    EXPECT_NEAR((lat - 35.681236) * 3600, -11.6, 0.5);
    EXPECT_NEAR((lon - 139.767125) * 3600, 11.6, 0.5);
    EXPECT_EQ(h, 10.0);
    double back_lat = 0, back_lon = 0;
    ASSERT_EQ(gc_DatumToGnss(1, lat, lon, h, &back_lat, &back_lon, &h), 0);
    // The datum shift is an approximation both ways: back within a few centimetres.
    EXPECT_NEAR(back_lat, 35.681236, 1e-6);
    EXPECT_NEAR(back_lon, 139.767125, 1e-6);
    ASSERT_EQ(gc_GnssToDatum(0, 35.5, 139.5, 1.0, &lat, &lon, &h), 0);
    EXPECT_EQ(lat, 35.5);
}

TEST(GnsscalcPacked, DegreesMinutesSeconds) {
    struct Case {
        double degrees, packed;
    } cases[] = {
        {36.0 + 6.0 / 60 + 13.58925 / 3600, 36.061358925},
        {-(140.0 + 5.0 / 60 + 16.27815 / 3600), -140.051627815},
        {0.5, 0.30},
        {12.0 + 59.0 / 60 + 59.99999999 / 3600, 13.0}, // rounds up with a carry, never 60"
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(gc_DegToPacked(&c.degrees), c.packed, 1e-11) << c.degrees;
        if (c.packed != 13.0) {
            EXPECT_NEAR(gc_PackedToDeg(&c.packed), c.degrees, 1e-11) << c.packed;
        }
    }
    EXPECT_EQ(gc_PackedToDeg(nullptr), 0.0);
}

// cs2cs (Debian proj-bin) as the second opinion on every zone.
TEST(GnsscalcPlane, EveryZoneAgreesWithCs2cs) {
    if (std::system("command -v cs2cs > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "cs2cs (Debian proj-bin) is not installed";
    // A point near each zone's origin.
    const double origins[19][2] = {{33, 129.5},      {33, 131},        {36, 132.166667}, {33, 133.5},
                                   {36, 134.333333}, {36, 136},        {36, 137.166667}, {36, 138.5},
                                   {36, 139.833333}, {40, 140.833333}, {44, 140.25},     {44, 142.25},
                                   {44, 144.25},     {26, 142},        {26, 127.5},      {26, 124},
                                   {26, 131},        {20, 136},        {26, 154}};
    for (int zone = 1; zone <= 19; ++zone) {
        double lat = origins[zone - 1][0] + 0.1234567, lon = origins[zone - 1][1] - 0.2345678;
        char command[200];
        std::snprintf(command, sizeof command, "echo '%.9f %.9f 0' | cs2cs -f %%.6f EPSG:6668 EPSG:%d", lat,
                      lon, 6668 + zone);
        FILE* pipe = ::popen(command, "r");
        ASSERT_NE(pipe, nullptr);
        double want_x = 0, want_y = 0;
        int got = std::fscanf(pipe, "%lf %lf", &want_x, &want_y);
        ::pclose(pipe);
        ASSERT_EQ(got, 2) << zone;
        double x = 0, y = 0, h = 0;
        ASSERT_EQ(gc_GnssToPlane(0, zone, lat, lon, 0, &x, &y, &h), 0) << zone;
        EXPECT_NEAR(x, want_x, kTenthMm) << zone;
        EXPECT_NEAR(y, want_y, kTenthMm) << zone;
    }
}

} // namespace
