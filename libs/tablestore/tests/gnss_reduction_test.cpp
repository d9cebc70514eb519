// GNSS observations reduced to plane (or local) coordinates and stored as map points.

#include "table_fixture.h"

#include "libs/tablestore/gnss_reduce.h"
#include "libs/tablestore/gps_row.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace olza::tablestore::testing {
namespace {

// Tokyo station and a point about 1.5 km north-east of it, zone 9, no geoid.
constexpr double kLat1 = 35.681236, kLon1 = 139.767125;
constexpr double kLat2 = 35.69, kLon2 = 139.78;
// Reference points are given to the millimetre: a mapped point is within 1 mm.
constexpr double kMm = 0.001 + 1e-9;

class GnssReduction : public TableTest {
protected:
    static GnssObservation Obs(int number, double lat = kLat1, double lon = kLon1, int solution = 0,
                               int floatFlag = 0) {
        GnssObservation o{};
        o.solution = solution;
        o.floatFlag = floatFlag;
        o.pointNo = number;
        o.latitude = lat;
        o.longitude = lon;
        o.height = 12.0;
        o.antennaHeight = 1.8;
        o.connect = -1;
        return o;
    }
    static Xyz Plane(double lat, double lon) {
        GnssObservation o = Obs(0, lat, lon);
        double xyz[3]{};
        HeiDbCalGps(&o, xyz);
        return {xyz[0], xyz[1], xyz[2]};
    }
    static void SetNumber(const char16_t* name, double value, const char* format = "%.3f") {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        std::u16string wide(text, text + std::strlen(text));
        SetStrJkn(name, wide.c_str());
    }
    // A local system: P1 -> L1 (and P2 -> L2), rotation in ddd.mmss.
    static void Local(int mode, Xyz p1, Xyz l1, Xyz p2, Xyz l2, double rotation) {
        SetIntJkn(u"CnvLocalMode", mode);
        SetNumber(u"CnvCoordX1", p1.x);
        SetNumber(u"CnvCoordY1", p1.y);
        SetNumber(u"CnvLocalX1", l1.x);
        SetNumber(u"CnvLocalY1", l1.y);
        SetNumber(u"CnvCoordX2", p2.x);
        SetNumber(u"CnvCoordY2", p2.y);
        SetNumber(u"CnvLocalX2", l2.x);
        SetNumber(u"CnvLocalY2", l2.y);
        SetNumber(u"CnvRotate", rotation, "%.4f");
        HeiDbInit();
    }
};

TEST_F(GnssReduction, PlaneCoordinatesToTheMillimetre) {
    const Xyz p = Plane(kLat1, kLon1);
    EXPECT_DOUBLE_EQ(p.x, -35363.238);
    EXPECT_DOUBLE_EQ(p.y, -5992.920);
    EXPECT_DOUBLE_EQ(p.z, 12.0);
}

TEST_F(GnssReduction, SourceCodesBySolutionAndLocalSystem) {
    struct Case {
        int solution, floatFlag, plain;
    };
    const Case cases[] = {{0, 0, 11}, {0, 1, 13}, {1, 0, 21}, {1, 2, 23}, {2, 0, 31}, {2, 1, 31}, {7, 0, 2}};
    for (int local : {0, 1}) {
        if (local)
            Local(1, {}, {}, {}, {}, 0.0);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.solution * 10 + c.floatFlag + local * 100);
            const int number = 100 + c.solution * 10 + c.floatFlag + local * 100;
            ASSERT_EQ(HeiDbPutGps(1, Obs(number, kLat1, kLon1, c.solution, c.floatFlag)), 0);
            MapPntRec p{};
            ASSERT_TRUE(Point(number, &p));
            EXPECT_EQ(p.source, c.plain + local);
            EXPECT_EQ(p.zKnown, 1);
            EXPECT_EQ(p.mark, 81);
        }
    }
    EXPECT_EQ(Count(MapdbGps_GetCnt), 14);
}

TEST_F(GnssReduction, RotationAndSimilarityMapReferencePointsOntoLocalOnes) {
    const Xyz p1 = Plane(kLat1, kLon1), p2 = Plane(kLat2, kLon2);
    const Xyz l1{100.0, 200.0, 0};
    // Rotation, theta 0: a shift by L1 - P1 only.
    Local(1, p1, l1, {}, {}, 0.0);
    Xyz r = Plane(kLat1, kLon1);
    EXPECT_NEAR(r.x, 100.0, 0.0005);
    EXPECT_NEAR(r.y, 200.0, 0.0005);
    r = Plane(kLat2, kLon2);
    EXPECT_NEAR(r.x, 100.0 + p2.x - p1.x, 0.0015);
    EXPECT_NEAR(r.y, 200.0 + p2.y - p1.y, 0.0015);

    // Similarity: L2 is P2 turned by 30 degrees about P1 and scaled by 1.5.
    const double t = M_PI / 6, k = 1.5, dx = p2.x - p1.x, dy = p2.y - p1.y;
    const Xyz l2{l1.x + k * (std::cos(t) * dx - std::sin(t) * dy),
                 l1.y + k * (std::sin(t) * dx + std::cos(t) * dy), 0};
    Local(3, p1, l1, p2, l2, 30.0);
    r = Plane(kLat1, kLon1);
    EXPECT_NEAR(r.x, l1.x, kMm);
    EXPECT_NEAR(r.y, l1.y, kMm);
    r = Plane(kLat2, kLon2);
    EXPECT_NEAR(r.x, l2.x, kMm);
    EXPECT_NEAR(r.y, l2.y, kMm);
    EXPECT_DOUBLE_EQ(r.z, 12.0); // heights are not transformed

    // P1 = P2: the scale is 1.
    Local(3, p1, l1, p1, {5000, 5000, 0}, 0.0);
    r = Plane(kLat2, kLon2);
    EXPECT_NEAR(r.x, 100.0 + dx, 0.0015);
    EXPECT_NEAR(r.y, 200.0 + dy, 0.0015);

    // An unknown mode leaves the transform as it was.
    SetIntJkn(u"CnvLocalMode", 9);
    HeiDbInit();
    EXPECT_EQ(state().local.mode, LocalMode::Similarity);
    SetIntJkn(u"CnvLocalMode", 0);
    HeiDbInit();
    EXPECT_EQ(state().local.mode, LocalMode::Off);
}

TEST_F(GnssReduction, PointsChainWithoutRadialLinesAndEndOpenFigures) {
    JknPutKessen(1);
    JknPutHosya(1);
    JknPutGpsNoNm(500, u"G500");
    // A figure left open by earlier observations ends with the first point of a new chain.
    state().chain.figureMode = 1;
    state().chain.figureId = 77;
    ASSERT_EQ(HeiDbPutGps(1, Obs(0)), 0);
    EXPECT_EQ(state().chain.figureId, -1);
    EXPECT_EQ(Count(MapdbGen_GetCnt), 0);
    GnssObservation second = Obs(0, kLat2, kLon2);
    second.connect = 0;
    ASSERT_EQ(HeiDbPutGps(1, second), 0);
    ASSERT_EQ(HeiDbPutGps(1, Obs(0, kLat1, kLon2)), 0);
    MapPntRec p{};
    ASSERT_TRUE(Point(500, &p));
    EXPECT_EQ(std::u16string(p.name), u"G500");
    ASSERT_TRUE(Point(502, &p));
    EXPECT_EQ(std::u16string(p.name), u"G502");
    EXPECT_FALSE(HasLine(PointId(500), PointId(501)));
    EXPECT_TRUE(HasLine(PointId(501), PointId(502)));
    EXPECT_EQ(Lines().size(), 1u);
    GpsRec r{};
    MapTimeRec t{};
    ASSERT_EQ(MapdbGps_Get(2, &r, &t), 0);
    EXPECT_EQ(r.point, 502);
    EXPECT_EQ(r.position[1], kLon2);
    EXPECT_EQ(r.antennaHeight, 1.8);
    // An automatic GNSS number skips a point keyed in on the map.
    AddPoint(503, 0, 0);
    ASSERT_EQ(HeiDbPutGps(1, Obs(0)), 0);
    EXPECT_NE(PointId(504), 0);
    EXPECT_EQ(SafetyLog().back()[12], 504 & 0xFF);
}

TEST_F(GnssReduction, RecomputeModes) {
    const Xyz plane = Plane(kLat1, kLon1);
    struct Case {
        int mode;
        bool xy, z;
    };
    const Case cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {5, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        AddPoint(9, 1, 2, 3, false, u"N9");
        HeiDbCmpGps(c.mode, Obs(9, kLat1, kLon1, 1, 0));
        MapPntRec p{};
        ASSERT_TRUE(Point(9, &p));
        EXPECT_EQ(p.x, c.xy ? plane.x : 1.0);
        EXPECT_EQ(p.y, c.xy ? plane.y : 2.0);
        EXPECT_EQ(p.source, c.xy ? 21 : 0);
        EXPECT_EQ(p.z, c.z ? 12.0 : 3.0);
        EXPECT_EQ(p.zKnown, c.z ? 1 : 0);
        EXPECT_EQ(std::u16string(p.name), u"N9");
        MapdbPnt_DelNo(9);
    }
    HeiDbCmpGps(2, Obs(10)); // not on the map: made whole
    MapPntRec p{};
    ASSERT_TRUE(Point(10, &p));
    EXPECT_EQ(p.x, plane.x);
    EXPECT_EQ(p.source, 11);
    EXPECT_EQ(p.colour, 32);
    EXPECT_EQ(Count(MapdbGps_GetCnt), 0);
    EXPECT_TRUE(SafetyLog().empty());
}

// No coordinate system chosen (the surveyor cancelled the question, zone 0): a position has no
// plane coordinates. Nothing is stored for it, and a recalculation leaves its point where it is.
TEST_F(GnssReduction, APositionWithoutPlaneCoordinatesIsNeitherStoredNorMoved) {
    AddPoint(9, 1, 2, 3, true, u"N9");
    state().zone = 0;
    double xyz[3] = {7, 7, 7};
    GnssObservation o = Obs(9);
    EXPECT_EQ(HeiDbCalGps(&o, xyz), -1);
    EXPECT_EQ(xyz[0], 7.0);
    EXPECT_EQ(HeiDbPutGps(1, Obs(5)), -3);
    EXPECT_EQ(PointId(5), 0);
    EXPECT_EQ(Count(MapdbGps_GetCnt), 0);
    EXPECT_TRUE(SafetyLog().empty());
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(HeiDbCmpGps(mode, Obs(9)), -3);
        MapPntRec p{};
        ASSERT_TRUE(Point(9, &p));
        EXPECT_EQ(p.x, 1.0);
        EXPECT_EQ(p.y, 2.0);
        EXPECT_EQ(p.z, 3.0);
    }
    HeiDbInit(); // the zone of the settings again
    EXPECT_EQ(HeiDbPutGps(1, Obs(5)), 0);
    EXPECT_NE(PointId(5), 0);
}

TEST_F(GnssReduction, FailedStoreWriteIsReportedAndNotLogged) {
    while (Mapdb_Cls() == 0) {
    }
    EXPECT_EQ(HeiDbPutGps(1, Obs(3)), -1);
    EXPECT_TRUE(SafetyLog().empty());
    ASSERT_EQ(Mapdb_Opn(1), 0);
}

// A safety log that refuses the copy: the point and row are stored all the same, and the answer
// says so apart from a refused store.
TEST_F(GnssReduction, ARefusedSafetyCopyIsToldApartFromARefusedStore) {
    VigilancyEnd();
    EXPECT_EQ(HeiDbPutGps(1, Obs(3)), 1);
    MapPntRec p{};
    EXPECT_TRUE(Point(3, &p));
    EXPECT_EQ(Count(MapdbGps_GetCnt), 1);
    EXPECT_EQ(HeiDbPutGps(0, Obs(4)), 0); // the recovery does not log
    ASSERT_EQ(VigilancyStt(nullptr, records::kTableProgram, u"平板", 0), 0);
}

// The recovery finds a stored observation by the row its logged record makes: every field of the
// row the store took, the automatic number included, comes from the log.
TEST_F(GnssReduction, TheLoggedRecordMakesTheRowTheStoreTook) {
    GnssObservation o = Obs(0, kLat2, kLon2, 1, 3);
    o.height = 23.456;
    o.antennaHeight = 2.125;
    o.attribute = 98765;
    ASSERT_EQ(HeiDbPutGps(1, o), 0);
    GpsRec stored{};
    MapTimeRec t{};
    ASSERT_EQ(MapdbGps_Get(0, &stored, &t), 0);
    ASSERT_EQ(SafetyLog().size(), 1u);
    records::TableGnssObservation logged;
    std::memcpy(&logged, SafetyLog()[0].data(), sizeof logged);
    const GpsRec row = GpsRowOf(logged);
    EXPECT_EQ(std::memcmp(&row, &stored, sizeof row), 0);
    EXPECT_EQ(row.method, 1);
    EXPECT_EQ(row.fixState, 3);
    EXPECT_GT(row.point, 0) << "the automatic number the store gave";
    EXPECT_EQ(row.position[0], kLat2);
    EXPECT_EQ(row.position[1], kLon2);
    EXPECT_EQ(row.position[2], 23.456);
    EXPECT_EQ(row.antennaHeight, 2.125);
    EXPECT_EQ(row.attribute, 98765);
}

} // namespace
} // namespace olza::tablestore::testing
