#include "outside/gnsscalc/gnsscalc.h"
#include "platform/testkit/build_paths.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr double kTenthMm = 0.0001;

// An independent reference for the Tokyo datum: Japan's published geocentric translation from the
// Tokyo datum (Bessel 1841) to JGD2011 (GRS80), dX -146.414 m, dY +507.337 m, dZ +680.507 m.
struct Ellipsoid {
    double a, f;
    double e2() const { return f * (2 - f); }
};
constexpr Ellipsoid kGrs80{6378137.0, 1 / 298.257222101};
constexpr Ellipsoid kBessel{6377397.155, 1 / 299.1528128};
constexpr double kShift[3] = {-146.414, 507.337, 680.507};
constexpr double kRad = 3.14159265358979323846 / 180;

std::array<double, 3> to_xyz(const Ellipsoid& e, double lat, double lon) {
    double phi = lat * kRad, lam = lon * kRad;
    double n = e.a / std::sqrt(1 - e.e2() * std::sin(phi) * std::sin(phi));
    return {n * std::cos(phi) * std::cos(lam), n * std::cos(phi) * std::sin(lam),
            n * (1 - e.e2()) * std::sin(phi)};
}

std::pair<double, double> to_lat_lon(const Ellipsoid& e, const std::array<double, 3>& xyz) {
    double p = std::hypot(xyz[0], xyz[1]);
    double phi = std::atan2(xyz[2], p * (1 - e.e2()));
    for (int i = 0; i < 10; ++i) {
        double n = e.a / std::sqrt(1 - e.e2() * std::sin(phi) * std::sin(phi));
        double h = p / std::cos(phi) - n;
        phi = std::atan2(xyz[2], p * (1 - e.e2() * n / (n + h)));
    }
    return {phi / kRad, std::atan2(xyz[1], xyz[0]) / kRad};
}

// Both ways from a point on the ellipsoid, as a 2D shift does: a round trip is not exact.
std::pair<double, double> reference_shift(const Ellipsoid& from, const Ellipsoid& to, double sign, double lat,
                                          double lon) {
    std::array<double, 3> xyz = to_xyz(from, lat, lon);
    for (int i = 0; i < 3; ++i)
        xyz[i] += sign * kShift[i];
    return to_lat_lon(to, xyz);
}
std::pair<double, double> reference_jgd_to_tokyo(double lat, double lon) {
    return reference_shift(kGrs80, kBessel, -1, lat, lon);
}
std::pair<double, double> reference_tokyo_to_jgd(double lat, double lon) {
    return reference_shift(kBessel, kGrs80, +1, lat, lon);
}

// A point near each zone's origin.
constexpr double kOrigins[19][2] = {{33, 129.5},      {33, 131},        {36, 132.166667}, {33, 133.5},
                                    {36, 134.333333}, {36, 136},        {36, 137.166667}, {36, 138.5},
                                    {36, 139.833333}, {40, 140.833333}, {44, 140.25},     {44, 142.25},
                                    {44, 144.25},     {26, 142},        {26, 127.5},      {26, 124},
                                    {26, 131},        {20, 136},        {26, 154}};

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

// Northern Kyushu, Yamaguchi and Tsushima lie in the box (33.14-38.64 N, 124.53-131.01 E) where
// PROJ would rank the Korean parameters first; Tokyo and Okinawa lie outside it.
TEST(GnsscalcDatum, TokyoShiftUsesJapansParametersEverywhere) {
    const std::pair<double, double> points[] = {
        {33.5902, 130.4017}, {33.1399, 130.5},        {33.1401, 130.5}, {34.2, 129.3},
        {34.1858, 131.4714}, {35.681236, 139.767125}, {26.2, 127.7},    {43.06, 141.35}};
    constexpr double kMm = 1e-8; // degrees, about 1 mm
    for (auto [lat, lon] : points) {
        auto [want_lat, want_lon] = reference_jgd_to_tokyo(lat, lon);
        double t_lat = 0, t_lon = 0, h = 0;
        ASSERT_EQ(gc_GnssToDatum(1, lat, lon, 7.5, &t_lat, &t_lon, &h), 0) << lat << " " << lon;
        EXPECT_NEAR(t_lat, want_lat, kMm) << lat << " " << lon;
        EXPECT_NEAR(t_lon, want_lon, kMm) << lat << " " << lon;
        EXPECT_EQ(h, 7.5);
        // The Tokyo coordinates of the same figures back to JGD2011.
        auto [jgd_lat, jgd_lon] = reference_tokyo_to_jgd(lat, lon);
        ASSERT_EQ(gc_DatumToGnss(1, lat, lon, 7.5, &t_lat, &t_lon, &h), 0);
        EXPECT_NEAR(t_lat, jgd_lat, kMm) << lat << " " << lon;
        EXPECT_NEAR(t_lon, jgd_lon, kMm) << lat << " " << lon;
    }
    // No jump across 33.14 N: the shift 0.0002 degrees apart differs by far less than 0.001".
    double south_lat = 0, south_lon = 0, north_lat = 0, north_lon = 0, h = 0;
    ASSERT_EQ(gc_GnssToDatum(1, 33.1399, 130.5, 0, &south_lat, &south_lon, &h), 0);
    ASSERT_EQ(gc_GnssToDatum(1, 33.1401, 130.5, 0, &north_lat, &north_lon, &h), 0);
    EXPECT_NEAR(((north_lat - 33.1401) - (south_lat - 33.1399)) * 3600, 0, 0.001);
    EXPECT_NEAR((north_lon - south_lon) * 3600, 0, 0.001);
}

// A GNSS position in Fukuoka to a Tokyo-datum zone II plane position: Japan's shift, then zone II.
TEST(GnsscalcDatum, TokyoPlaneInNorthernKyushu) {
    auto [t_lat, t_lon] = reference_jgd_to_tokyo(33.5902, 130.4017);
    double want_x = 0, want_y = 0, x = 0, y = 0, h = 0;
    ASSERT_EQ(gc_DatumToPlane(1, 2, t_lat, t_lon, 0, &want_x, &want_y, &h), 0);
    ASSERT_EQ(gc_GnssToPlane(1, 2, 33.5902, 130.4017, 0, &x, &y, &h), 0);
    EXPECT_NEAR(x, want_x, 0.001);
    EXPECT_NEAR(y, want_y, 0.001);
    // Back to a GNSS position within a few millimetres (the shift is 2D both ways).
    double lat = 0, lon = 0;
    ASSERT_EQ(gc_PlaneToGnss(1, 2, x, y, 0, &lat, &lon, &h), 0);
    EXPECT_NEAR(lat, 33.5902, 1e-7);
    EXPECT_NEAR(lon, 130.4017, 1e-7);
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
    for (int zone = 1; zone <= 19; ++zone) {
        double lat = kOrigins[zone - 1][0] + 0.1234567, lon = kOrigins[zone - 1][1] - 0.2345678;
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

// PROJ's whole operations, made as a caller of PROJ makes them: the library's answers are theirs
// to the bit, in every zone of both datums, both ways, and for the datum shift and geocentric
// coordinates.
class SameAsProj : public ::testing::Test {
protected:
    struct PjDeleter {
        void operator()(PJ* p) const { proj_destroy(p); }
    };
    using PjPtr = std::unique_ptr<PJ, PjDeleter>;
    static void TearDownTestSuite() { proj_context_destroy(context()); }
    static PJ_CONTEXT* context() {
        static PJ_CONTEXT* c = proj_context_create();
        return c;
    }
    static PjPtr plane(int datum, int zone) {
        const std::string from = datum == 0 ? "EPSG:6668" : "EPSG:4301";
        const std::string to = "EPSG:" + std::to_string((datum == 0 ? 6668 : 30160) + zone);
        return PjPtr(proj_create_crs_to_crs(context(), from.c_str(), to.c_str(), nullptr));
    }
    static PJ_COORD trans(PJ* pj, PJ_DIRECTION direction, double a, double b, double c = 0) {
        return proj_trans(pj, direction, proj_coord(a, b, c, 0));
    }
    // Around each zone's origin, up to a degree and a half out.
    template <typename Each>
    static void around_origins(Each each) {
        constexpr double kOffsets[][2] = {{0, 0}, {0.8763, -1.2345}, {-1.4321, 0.6789}, {0.3333, 1.5}};
        for (int zone = 1; zone <= 19; ++zone)
            for (const auto& o : kOffsets)
                each(zone, kOrigins[zone - 1][0] + o[0], kOrigins[zone - 1][1] + o[1]);
    }
};

TEST_F(SameAsProj, PlaneBothWaysInEveryZoneOfBothDatums) {
    for (int datum : {0, 1})
        around_origins([&](int zone, double lat, double lon) {
            PjPtr pj = plane(datum, zone);
            ASSERT_TRUE(pj) << datum << " " << zone;
            const PJ_COORD want = trans(pj.get(), PJ_FWD, lat, lon);
            double x = 0, y = 0, h = 0;
            ASSERT_EQ(gc_DatumToPlane(datum, zone, lat, lon, 12.5, &x, &y, &h), 0) << datum << " " << zone;
            EXPECT_EQ(x, want.v[0]) << datum << " " << zone << " " << lat << " " << lon;
            EXPECT_EQ(y, want.v[1]) << datum << " " << zone << " " << lat << " " << lon;
            EXPECT_EQ(h, 12.5);
            // Back from plane coordinates that are not the forward's own.
            const double px = want.v[0] + 123.456, py = want.v[1] - 654.321;
            const PJ_COORD back = trans(pj.get(), PJ_INV, px, py);
            double b_lat = 0, b_lon = 0;
            ASSERT_EQ(gc_PlaneToDatum(datum, zone, px, py, 12.5, &b_lat, &b_lon, &h), 0);
            EXPECT_EQ(b_lat, back.v[0]) << datum << " " << zone << " " << px << " " << py;
            EXPECT_EQ(b_lon, back.v[1]) << datum << " " << zone << " " << px << " " << py;
        });
}

TEST_F(SameAsProj, DatumShiftAndGeocentricBothWays) {
    PjPtr shift(
        proj_create_from_database(context(), "EPSG", "15483", PJ_CATEGORY_COORDINATE_OPERATION, 0, nullptr));
    PjPtr cartesian(proj_create(context(),
                                "+proj=pipeline +step +proj=axisswap +order=2,1 +step "
                                "+proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=cart +ellps=GRS80"));
    ASSERT_TRUE(shift);
    ASSERT_TRUE(cartesian);
    around_origins([&](int, double lat, double lon) {
        double a = 0, b = 0, c = 0;
        PJ_COORD want = trans(shift.get(), PJ_INV, lat, lon);
        ASSERT_EQ(gc_GnssToDatum(1, lat, lon, 7.5, &a, &b, &c), 0);
        EXPECT_EQ(a, want.v[0]) << lat << " " << lon;
        EXPECT_EQ(b, want.v[1]) << lat << " " << lon;
        want = trans(shift.get(), PJ_FWD, lat, lon);
        ASSERT_EQ(gc_DatumToGnss(1, lat, lon, 7.5, &a, &b, &c), 0);
        EXPECT_EQ(a, want.v[0]) << lat << " " << lon;
        EXPECT_EQ(b, want.v[1]) << lat << " " << lon;
        const double h = 40.0 + lat - lon / 10;
        want = trans(cartesian.get(), PJ_FWD, lat, lon, h);
        ASSERT_EQ(gc_GnssToEcef(0, lat, lon, h, &a, &b, &c), 0);
        EXPECT_EQ(a, want.v[0]) << lat << " " << lon;
        EXPECT_EQ(b, want.v[1]) << lat << " " << lon;
        EXPECT_EQ(c, want.v[2]) << lat << " " << lon;
        // Back from a point a little off the forward's own.
        want = trans(cartesian.get(), PJ_INV, a + 12.345, b - 6.789, c + 3.21);
        ASSERT_EQ(gc_EcefToGnss(0, a + 12.345, b - 6.789, c + 3.21, &a, &b, &c), 0);
        EXPECT_EQ(a, want.v[0]) << lat << " " << lon;
        EXPECT_EQ(b, want.v[1]) << lat << " " << lon;
        EXPECT_EQ(c, want.v[2]) << lat << " " << lon;
    });
}

// The library keeps its transformations from call to call; gc_Fini lets them go, and every kind
// is made again on the next call with the same answers, as after a conversion that failed.
TEST(GnsscalcPlane, ConversionsAfterFiniGiveTheSameAnswers) {
    auto all = [] {
        std::array<double, 12> out{};
        double h = 0;
        EXPECT_EQ(gc_GnssToPlane(0, 9, 36.1, 140.1, 50, &out[0], &out[1], &h), 0);
        EXPECT_EQ(gc_GnssToPlane(1, 9, 36.1, 140.1, 50, &out[2], &out[3], &h), 0);
        EXPECT_EQ(gc_PlaneToGnss(1, 2, 1000, 2000, 50, &out[4], &out[5], &h), 0);
        EXPECT_EQ(gc_GnssToEcef(0, 36.1, 140.1, 50, &out[6], &out[7], &out[8]), 0);
        EXPECT_EQ(gc_EcefToDatum(1, out[6], out[7], out[8], &out[9], &out[10], &out[11]), 0);
        return out;
    };
    const std::array<double, 12> first = all();
    gc_Fini();
    EXPECT_EQ(all(), first);
    EXPECT_EQ(all(), first);
    // A failed conversion leaves nothing behind for the next ones.
    double x = 0, y = 0, h = 0;
    EXPECT_EQ(gc_GnssToPlane(0, 9, 95.0, 140.1, 50, &x, &y, &h), -1);
    EXPECT_EQ(all(), first);
}

} // namespace
