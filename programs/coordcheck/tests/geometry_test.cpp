// The check-point geometry against computations written out independently here: the station,
// the turn to a point, a point from a measurement and the comparison with the stored point.

#include "programs/coordcheck/tests/store_fixture.h"

#include <numbers>

namespace olza::coordcheck {
namespace {

constexpr double kRad = std::numbers::pi / 180.0;

double Dms(int d, int m, int s) {
    return d + m / 100.0 + s / 10000.0;
}

class GeometryTest : public CheckStoreTest {
protected:
    CheckGeometry& g = CheckGeometry::Get();
    int Station(int station, int backsight, double ih = 1.5) {
        CheckSetupRecord s;
        s.stationNo = station;
        s.backsightNo = backsight;
        s.instrumentHeight = ih;
        return g.ComputeStation(s);
    }
};

TEST_F(GeometryTest, WholeTurnsAndArcSeconds) {
    struct {
        int64_t in;
        int32_t out;
    } const cases[] = {{0, 0}, {-1, 20735999}, {20736000, 0}, {2 * 20736000 + 5, 5}, {-2 * 20736000 - 16, 20735984}};
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseSixteenth(c.in), c.out) << c.in;
    EXPECT_EQ(DmsToSeconds(Dms(359, 59, 59)), 1295999);
    EXPECT_EQ(DmsToSeconds(Dms(90, 0, 0)), 324000);
    EXPECT_EQ(DmsToSeconds(Dms(0, 0, 1)), 1);
}

TEST_F(GeometryTest, StationFromTheSetUp) {
    Point(1, u"ST", 100.12345, 200.98765, 10.00049);
    Point(2, u"BS", 200.12345, 200.98765);
    Point(3, u"NOZ", 50.12345, 60.98765);
    // Missing station or missing backsight: the origin, backsight towards +X.
    for (auto [st, bs] : {std::pair{9, 2}, std::pair{1, 9}, std::pair{1, int(records::kCheckNoPoint)}}) {
        EXPECT_EQ(Station(st, bs), -1) << st << " " << bs;
        EXPECT_EQ(g.station().x0, 0);
        EXPECT_EQ(g.station().y0, 0);
        EXPECT_EQ(g.station().z0, 0);
        EXPECT_EQ(g.station().backsightAzimuth, 0);
        EXPECT_EQ(g.station().instrumentHeight, 1.5);
    }
    // With Z everything rounded; backsight due north.
    ASSERT_EQ(Station(1, 2, 1.23456), 0);
    EXPECT_DOUBLE_EQ(g.station().x0, 100.123);
    EXPECT_DOUBLE_EQ(g.station().y0, 200.988);
    EXPECT_DOUBLE_EQ(g.station().z0, 10.000);
    EXPECT_DOUBLE_EQ(g.station().instrumentHeight, 1.235);
    EXPECT_EQ(g.station().backsightAzimuth, 0);
    // Without Z: Z0 0, X and Y as stored (the backsight is read rounded: 50.123, 160.988).
    Point(4, u"E", 50.12345, 160.98765);
    ASSERT_EQ(Station(3, 4), 0);
    EXPECT_EQ(g.station().x0, 50.12345);
    EXPECT_EQ(g.station().y0, 60.98765);
    EXPECT_EQ(g.station().z0, 0);
    const double az = std::atan2(160.988 - 60.98765, 50.123 - 50.12345) / kRad * 3600 * 16;
    EXPECT_NEAR(g.station().backsightAzimuth, az, 1);
    // Coincident points: azimuth 0, the station still computed.
    Point(5, u"SAME", 100.123, 200.988);
    ASSERT_EQ(Station(1, 5), 0);
    EXPECT_DOUBLE_EQ(g.station().x0, 100.123);
    EXPECT_EQ(g.station().backsightAzimuth, 0);
}

TEST_F(GeometryTest, AngleAcrossTheFullTurn) {
    // Backsight at azimuth 10 degrees: a reading of 359°59'59" points at 9°59'59".
    SetIntJkn(u"ZhyCmp", 1); // coordinates kept unrounded
    g.ReadSettings();
    Point(1, u"ST", 0, 0, 0);
    Point(2, u"BS", 1000 * std::cos(10 * kRad), 1000 * std::sin(10 * kRad));
    ASSERT_EQ(Station(1, 2, 0), 0);
    EXPECT_NEAR(g.station().backsightAzimuth, 10 * 3600 * 16, 1);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(g.ComputeCoords(Dms(359, 59, 59), Dms(90, 0, 0), 100, 0, &x, &y, &z), 0);
    const double az = (9 + 59 / 60.0 + 59 / 3600.0) * kRad;
    EXPECT_NEAR(x, 100 * std::cos(az), 1e-6);
    EXPECT_NEAR(y, 100 * std::sin(az), 1e-6);
    EXPECT_NEAR(z, 0, 1e-9);
}

TEST_F(GeometryTest, CoordsAgainstAnIndependentReduction) {
    Point(1, u"ST", 1000, 2000, 50);
    Point(2, u"BS", 1000, 2100); // due east: azimuth 90
    ASSERT_EQ(Station(1, 2, 1.5), 0);
    struct {
        int verticalZero;
        double scale; // the instrument's scale and sea-level reduction of HD
        double ha, va, sd, th;
    } const cases[] = {
        {0, 1.0, Dms(30, 15, 20), Dms(85, 10, 0), 123.456, 1.6},
        {0, 0.999863, Dms(30, 15, 20), Dms(85, 10, 0), 123.456, 1.6},
        {1, 1.0, Dms(30, 15, 20), Dms(4, 50, 0), 123.456, 1.6},   // elevation of the same sighting
        {1, 0.999863, Dms(200, 0, 5), Dms(355, 0, 0), 45.0, 0.0}, // a depression below the horizon
    };
    for (const auto& c : cases) {
        s_verticalZero = c.verticalZero;
        s_scale = c.scale;
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(g.ComputeCoords(c.ha, c.va, c.sd, c.th, &x, &y, &z), 0);
        // Written out: zenith from the reading, azimuth = backsight 90 + HA.
        auto deg = [](double dms) {
            const int d = int(dms), m = int((dms - d) * 100 + 1e-9);
            return d + m / 60.0 + ((dms - d) * 100 - m) * 100 / 3600.0;
        };
        const double zen = (c.verticalZero == 0 ? deg(c.va) : 90 - deg(c.va)) * kRad;
        const double az = (90 + deg(c.ha)) * kRad;
        const double hd = c.sd * std::fabs(std::sin(zen)) * c.scale;
        const double vd = c.sd * std::cos(zen);
        EXPECT_NEAR(x, std::round((1000 + hd * std::cos(az)) * 1000) / 1000, 1.5e-3) << c.ha;
        EXPECT_NEAR(y, std::round((2000 + hd * std::sin(az)) * 1000) / 1000, 1.5e-3) << c.ha;
        EXPECT_NEAR(z, 50 + 1.5 + vd - c.th, 1.5e-3) << c.ha;
        // Rounded to the coordinate digits.
        EXPECT_DOUBLE_EQ(x, std::round(x * 1000) / 1000);
    }
}

TEST_F(GeometryTest, TurnToAPointWithoutZAndItsView) {
    Point(1, u"ST", 0, 0, 10);
    Point(2, u"BS", 100, 0);
    Point(7, u"NOZ", 0, 100); // 90 degrees right of the backsight, no Z
    ASSERT_EQ(Station(1, 2, 1.5), 0);
    int ha = 0, zen = 0;
    double dist = 0;
    ASSERT_EQ(g.ComputeTurnAngles(7, 2.0, &ha, &zen, &dist), 0);
    EXPECT_EQ(ha, 90 * 3600);
    // Aimed at the height 0 + 2.0 from 11.5: 9.5 m below over 100 m.
    const double expectZen = (90 + std::atan(9.5 / 100) / kRad) * 3600;
    EXPECT_NEAR(zen, expectZen, 1.0);
    EXPECT_NEAR(dist, std::hypot(100, 9.5), 1e-9);
    EXPECT_EQ(g.ComputeTurnAngles(99, 0, &ha, &zen, &dist), -1);

    CheckPointRecord r = Check(7, 2.0);
    r.state = records::kCheckMeasured;
    r.x = 0.003;
    r.y = 100.004;
    r.z = 0.012;
    const CheckPointView v = g.MakeView(r);
    EXPECT_TRUE(v.reference);
    EXPECT_NEAR(v.dX, 0.003, 1e-12);
    EXPECT_NEAR(v.dY, 0.004, 1e-9);
    EXPECT_EQ(v.dZ, 0.012); // measured Z against none
    EXPECT_NEAR(v.diff3D, 0.013, 1e-9);
    // Not measured, or no longer listed: no comparison.
    for (auto [state, no] : {std::pair{0, 7}, std::pair{2, 7}, std::pair{1, 99}}) {
        r.state = uint8_t(state);
        r.pointNo = no;
        const CheckPointView u = g.MakeView(r);
        EXPECT_FALSE(u.reference);
        EXPECT_EQ(u.diff3D, 0);
        EXPECT_EQ(u.dZ, 0);
    }
}

} // namespace
} // namespace olza::coordcheck
