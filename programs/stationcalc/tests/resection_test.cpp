// The resection from stored observations against a station known in the test: observations
// made from the station's geometry here, in whole seconds and millimetres, then the result,
// its errors and the failures the program reports.

#include "programs/stationcalc/resection.h"
#include "programs/stationcalc/station_math.h"

#include "programs/stationcalc/tests/store_fixture.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace olza::stationcalc {
namespace {

// No instrument height enters the resection, so the Z it returns is that of the instrument axis,
// 51.5, and not the ground's 50.
constexpr double kStationX = 1000.0, kStationY = 2000.0, kAxisZ = 51.5; // ground 50, ih 1.5
constexpr double kOrientation = 30.0;                                   // degrees
constexpr double kTargetHeight = 1.3;

// The z is that of the mark on the ground; Observe adds the target height to get the prism centre.
struct Known {
    int no;
    double x, y, z;
};
constexpr Known kPoints[] = {
    {1, 1080.0, 2030.0, 53.2}, {2, 1010.0, 2090.0, 49.0}, {3, 940.0, 2040.0, 55.0}, {4, 960.0, 1930.0, 47.3}};

// ddd.mmss of whole seconds, a fifth of a second over so that truncation keeps the second.
double Dms(double degrees) {
    // Works on whole seconds so that minutes and seconds cannot round up to 60. 12.5 degrees gives
    // 45000 s, so d = 12, m = 750 % 60 = 30, sec = 0, and the result is 12.30002. The angle must
    // not be negative.
    const long s = std::lround(degrees * 3600.0);
    const long d = s / 3600, m = (s / 60) % 60, sec = s % 60;
    return double(d) + double(m) / 100.0 + (double(sec) + 0.2) / 10000.0;
}

// Each test starts with the four known points in the coordinate list and a new, empty work record.
// Observe fills the record and ComputeResection reads it back together with the list.
class ResectionTest : public StationStoreTest {
protected:
    void SetUp() override {
        StationStoreTest::SetUp();
        SetIntJkn(u"ZhyCmp", 0);
        SetIntJkn(u"ZhyKeta", 4);
        SetIntJkn(u"ZhyHoho", 1);
        SetIntJkn(u"HigKeta", 3);
        SetIntJkn(u"HigHoho", 1);
        SetIntJkn(u"DisKeta", 3);
        SetIntJkn(u"DisHoho", 1);
        SetIntJkn(u"SinKeta", 0); // trigonometric values not rounded
        // Built after the keys above are written, so that the computation rounds with these digits
        // and not with whatever was set before.
        w.rounding = formkit::RoundingSettings();
        // Instrument() is state shared beyond this test, so the calls found here are kept and put
        // back in TearDown.
        saved = Instrument();
        // Zenith convention; plain reductions.
        Instrument() = {[](int s) { return s; },
                        [](double sd, double s1, double) { return std::fabs(sd * s1); },
                        [](double sd, double, double c) { return sd * c; }};
        for (const Known& p : kPoints) {
            // The name is made from a single character, which works for point numbers 0 to 9 only.
            const int i = JZaAppendNoName(p.no, (u"K" + std::u16string(1, char16_t(u'0' + p.no))).c_str());
            ASSERT_GE(i, 0);
            ASSERT_EQ(JZaPutXY(i, p.x, p.y), 0);
            ASSERT_EQ(JZaPutZ(i, p.z), 0);
        }
        ASSERT_EQ(w.Create(u"RES"), 0);
    }
    void TearDown() override {
        Instrument() = saved;
        StationStoreTest::TearDown();
    }
    // An observation of point `no` from the station, as the instrument would give it.
    void Observe(int no, bool distance, bool elevation) {
        // The table is in order of number from 1, so the number gives the index; only 1 to 4 are
        // valid.
        const Known& p = kPoints[no - 1];
        const double dx = p.x - kStationX, dy = p.y - kStationY;
        // The height difference runs from the instrument axis to the prism centre. For point 1, hd
        // = hypot(80, 30) = 85.44 and vd = 53.2 + 1.3 - 51.5 = 3.0.
        const double hd = std::hypot(dx, dy), vd = p.z + kTargetHeight - kAxisZ;
        // The azimuth counts from the X axis towards Y; taking off the orientation gives the
        // circle reading. Adding 720 keeps fmod from returning a negative angle: point 1 gives
        // 20.556 - 30 = -9.444, which becomes 350.556.
        double az = std::atan2(dy, dx) * 180.0 / std::numbers::pi - kOrientation;
        az = std::fmod(az + 720.0, 360.0);
        KnownPointObservation o;
        o.pointNo = no;
        o.horizontalAngle = Dms(az);
        // With hd as the first argument the angle counts from the zenith: 90 degrees for a level
        // sight, less when looking up.
        o.verticalAngle = Dms(std::atan2(hd, vd) * 180.0 / std::numbers::pi);
        o.slopeDistance = distance ? std::round(std::hypot(hd, vd) * 1000.0) / 1000.0 : 999999999.0;
        o.targetHeight = kTargetHeight;
        o.distanceMeasured = distance;
        o.elevationPoint = elevation;
        // An index past the end makes SaveKnownPoint append; a smaller one would rewrite an
        // observation already stored.
        w.current = w.count();
        ASSERT_TRUE(w.SaveKnownPoint(o));
    }

    InstrumentCalls saved{};
    Resection r;
    std::u16string message;
};

TEST_F(ResectionTest, WorkedCases) {
    struct Sight {
        int no;
        bool distance, elevation;
    };
    struct Case {
        const char* what;
        std::vector<Sight> sights;
        // Whether standard deviations and a Z are expected. Two points, or three by angles only,
        // give a position without deviations; a Z needs an elevation point among the sights.
        bool sigmas, z;
    };
    const Case cases[] = {
        {"2 with distances", {{1, true, false}, {2, true, false}}, false, false},
        {"3 by angles only", {{1, false, false}, {2, false, false}, {3, false, false}}, false, false},
        {"3 with 2 distances", {{1, true, false}, {2, false, false}, {3, true, false}}, true, false},
        {"4, one elevation point",
         {{1, true, true}, {2, true, false}, {3, false, false}, {4, true, false}},
         true,
         true},
        {"4 without elevation point",
         {{1, true, false}, {2, true, false}, {3, true, false}, {4, true, false}},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one work record, so it is emptied first. Deleting index 0 moves the next
        // observation into its place until none is left.
        while (w.count() > 0) {
            w.current = 0;
            w.DeleteKnownPoint();
        }
        for (const Sight& s : c.sights)
            ASSERT_NO_FATAL_FAILURE(Observe(s.no, s.distance, s.elevation));
        ASSERT_EQ(ComputeResection(w, &r, &message), 0) << std::string(message.begin(), message.end());
        EXPECT_NEAR(r.station.station.X, kStationX, 0.002);
        EXPECT_NEAR(r.station.station.Y, kStationY, 0.002);
        // Rounded to the coordinate setting.
        EXPECT_DOUBLE_EQ(r.station.station.X, std::round(r.station.station.X * 1e4) / 1e4);
        EXPECT_EQ(r.station.sd_x != kNotAvailable, c.sigmas);
        EXPECT_EQ(r.station.sd_y != kNotAvailable, c.sigmas);
        if (c.z) {
            // Bit 2 of the flags says that the station has a Z. Without it Z reads 0.0, which must
            // not be taken for an elevation.
            EXPECT_NE(r.station.station.flags & 2, 0);
            EXPECT_NEAR(r.station.station.Z, kAxisZ, 0.002);
            EXPECT_EQ(r.station.height_spread, 0.0); // one estimate: no spread
            EXPECT_EQ(r.pointFlags[0], 3);
        } else {
            EXPECT_EQ(r.station.station.flags & 2, 0);
            EXPECT_EQ(r.station.station.Z, 0.0);
            EXPECT_EQ(r.station.height_spread, kNotAvailable);
        }
    }
}

// The checks run in a fixed order: number of points, then distances, then listed coordinates. Each
// step below repairs one cause to reach the next.
TEST_F(ResectionTest, FailuresNameTheirCause) {
    EXPECT_EQ(ComputeResection(w, &r, &message), 1);
    ASSERT_NO_FATAL_FAILURE(Observe(1, true, false));
    EXPECT_EQ(ComputeResection(w, &r, &message), 1);
    EXPECT_EQ(message,
              u"既知点は、２点以上観測してください。\n角度のみの観測の時は、３点以上観測してください。");
    // Point 1 has its distance and point 2 has none: with two points, one distance is not enough.
    ASSERT_NO_FATAL_FAILURE(Observe(2, false, false));
    EXPECT_EQ(ComputeResection(w, &r, &message), 2);
    EXPECT_EQ(message, u"既知点数が２点の場合は、必ず距離を計測してください。");

    // An elevation point listed with XY but no Z.
    const int i = JZaAppendNoName(7, u"NOZ");
    ASSERT_EQ(JZaPutXY(i, 1000.0, 2100.0), 0);
    KnownPointObservation o = w.ReadKnownPoint(0);
    o.pointNo = 7;
    o.elevationPoint = 1;
    // Index 2 is past the two stored observations, so this appends a third, and three points get
    // past the count and distance checks.
    w.current = 2;
    ASSERT_TRUE(w.SaveKnownPoint(o));
    EXPECT_EQ(ComputeResection(w, &r, &message), 3);
    EXPECT_EQ(message, u"既知点の座標が登録されていません\n\n    7:NOZ");
    // A point not listed: no name.
    o.pointNo = 12345;
    // Saved at the same index, so point 12345 replaces point 7 and the message lists only the new
    // one. The number is right-aligned to five places, as "    7:" above shows.
    ASSERT_TRUE(w.SaveKnownPoint(o));
    EXPECT_EQ(ComputeResection(w, &r, &message), 3);
    EXPECT_EQ(message, u"既知点の座標が登録されていません\n\n12345:");
}

TEST_F(ResectionTest, OutOfRangeStationIsAComputationError) {
    // The same figure moved far beyond the coordinate range.
    for (const Known& p : kPoints) {
        // Only the listed X values move. The observations still come from kPoints and fit the
        // shifted figure, so the size of the coordinates is what makes this fail.
        const int i = JZaSearchNo(p.no);
        ASSERT_EQ(JZaPutXY(i, p.x + 1.5e8, p.y), 0);
    }
    for (int no : {1, 2, 3})
        ASSERT_NO_FATAL_FAILURE(Observe(no, true, false));
    EXPECT_EQ(ComputeResection(w, &r, &message), -1);
    EXPECT_EQ(message, u"計算エラーが発生しました。\n座標を算出できません。");
}

TEST_F(ResectionTest, DamagedAngleIsAComputationError) {
    for (int no : {1, 2, 3})
        ASSERT_NO_FATAL_FAILURE(Observe(no, true, false));
    // A block no instrument gives: the "none" value as an angle.
    KnownPointObservation o = w.ReadKnownPoint(1);
    o.horizontalAngle = 999999999.0;
    // Rewrites the second of three observations, so the point count stays valid and the failure
    // comes from the angle.
    w.current = 1;
    ASSERT_TRUE(w.SaveKnownPoint(o));
    EXPECT_EQ(ComputeResection(w, &r, &message), -1);
    EXPECT_EQ(message, u"計算エラーが発生しました。\n座標を算出できません。");
}

// Deviations are limited to 999.999 either way, and withheld for two points or for three with a
// single distance, even when a Z exists.
TEST_F(ResectionTest, SigmaClampedAndWithheldAsTheResultIsMadeReady) {
    const formkit::RoundingSettings k;
    const struct {
        int n, withDistance;
        double sx, sy, sz;
        bool withZ;
        double shownX, shownY, shownZ;
    } cases[] = {
        {4, 4, 1234.5, -1234.5, 1234.5, true, 999.999, -999.999, 999.999},
        {4, 4, 12.5, 0.25, 7.0, false, 12.5, 0.25, kNotAvailable}, // no Z: its spread is not available
        {3, 1, 1234.5, 1.0, 1.0, true, kNotAvailable, kNotAvailable, kNotAvailable},
        {2, 2, 1.0, 1.0, 1.0, true, kNotAvailable, kNotAvailable, kNotAvailable},
    };
    for (const auto& c : cases) {
        NSTNResult s{};
        // Flags 3 mean XY and Z, 1 means XY only. At four decimals 1000.00004 rounds down to
        // 1000.0 and 2000.00006 up to 2000.0001.
        s.station = {1000.00004, 2000.00006, 50.0, uint16_t(c.withZ ? 3 : 1)};
        s.sd_x = c.sx;
        s.sd_y = c.sy;
        s.height_spread = c.sz;
        FinishResult(k, c.n, c.withDistance, &s);
        EXPECT_EQ(s.sd_x, c.shownX) << c.n << " " << c.sx;
        EXPECT_EQ(s.sd_y, c.shownY) << c.n << " " << c.sy;
        EXPECT_EQ(s.height_spread, c.shownZ) << c.n << " " << c.sz;
        EXPECT_EQ(s.station.X, 1000.0);
        EXPECT_EQ(s.station.Y, 2000.0001);
        // A Z without its flag is cleared, so the 50.0 put in above must not survive.
        EXPECT_EQ(s.station.Z, c.withZ ? 50.0 : 0.0);
    }
}

TEST_F(ResectionTest, StationElevationFromALevelSighting) {
    const formkit::RoundingSettings k;
    // Z = T + E − VD − I: a level sight (zenith 90°) at 10 m has VD 0.
    EXPECT_NEAR(StationElevation(k, 100.0, 1.5, 1.5, 90 * 3600, 10.0), 100.0, 1e-9);
    // Looking up 5 m over 10 m horizontal: the station lies 5 m lower.
    const int zenith = int(std::lround(std::atan2(10.0, 5.0) * 180.0 / std::numbers::pi * 3600.0));
    // The instrument height comes before the target height in the arguments: 100 + 1.3 - 5 - 1.5 =
    // 94.8.
    EXPECT_NEAR(StationElevation(k, 100.0, 1.5, 1.3, zenith, std::hypot(10.0, 5.0)), 94.8, 0.001);
    EXPECT_NEAR(SightHorizontalDistance(k, zenith, std::hypot(10.0, 5.0)), 10.0, 0.0001);
}

// The input counts sixteenths of a second and is rounded to the nearest second before it is split:
// 7 gives 0, 8 gives 1, and 16 * 65 gives 65 s, which is 1 minute 5 seconds or 0.0105.
TEST(ResidualDisplay, SixteenthsToWholeSecondsDms) {
    const struct {
        int32_t sixteenths;
        double dms;
    } cases[] = {{0, 0.0}, {80, 0.0005}, {16 * 65, 0.0105}, {7, 0.0}, {8, 0.0001}, {16 * 3600, 1.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(ResidualDms(c.sixteenths), c.dms, 1e-9) << c.sixteenths;
}

} // namespace
} // namespace olza::stationcalc
