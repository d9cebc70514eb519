// Conversions by position kind against reference values computed with PROJ's cs2cs, and round
// trips through every kind in both datums.

#include "programs/gnss-common/pos_convert.h"

#include <gtest/gtest.h>

namespace olza::gnsscommon {
namespace {

constexpr double kMm = 0.001;

// The testglo station: cs2cs EPSG:4978 -> EPSG:6676 (zone VIII) gives X -14085.850549,
// Y -9963.100961, h 1003.859919; its geoid height 43.6125 leaves elevation 960.247.
TEST(PosConvert, EarthCentredStationToZoneEight) {
    const GeoSetting g{0, 8};
    const Position p{records::kPosEcef, -3869297.5138, 3436571.3345, 3717369.3757, 43.6125};
    double x = 0, y = 0, e = 0;
    ToPlaneCoord(g, p, &x, &y, &e);
    EXPECT_NEAR(x, -14085.850, kMm);
    EXPECT_NEAR(y, -9963.101, kMm);
    EXPECT_NEAR(e, 960.247, kMm);
    double lat = 0, lon = 0, h = 0;
    ToDatumLatLon(g, p, &lat, &lon, &h);
    EXPECT_NEAR(lat, 35.872988847, 1e-8);
    EXPECT_NEAR(lon, 138.389665471, 1e-8);
    EXPECT_NEAR(h, 1003.8600, kMm);
}

// cs2cs EPSG:6668 -> EPSG:6677 and EPSG:4301 -> EPSG:30169 of 36.103 N 140.087 E.
TEST(PosConvert, DatumAndGnssPositionsToPlane) {
    struct Case {
        int datum;
        int kind;
        double x, y;
    };
    for (const Case& c : {Case{0, records::kPosDatum, 11457.523886, 22839.482701},
                          Case{0, records::kPosGnss, 11457.523886, 22839.482701},
                          Case{1, records::kPosDatum, 11456.305852, 22836.753882}}) {
        double x = 0, y = 0, e = 0;
        ToPlaneCoord({c.datum, 9}, {c.kind, 36.103, 140.087, 50.0, 40.0}, &x, &y, &e);
        EXPECT_NEAR(x, c.x, kMm) << c.datum << " " << c.kind;
        EXPECT_NEAR(y, c.y, kMm) << c.datum << " " << c.kind;
        EXPECT_DOUBLE_EQ(e, 10.0);
    }
}

TEST(PosConvert, GeoidHeightAppliesOnlyBelow999) {
    const GeoSetting g{0, 9};
    double x = 0, y = 0, e = 0;
    ToPlaneCoord(g, {records::kPosDatum, 36.1, 140.1, 100.0, 998.999}, &x, &y, &e);
    EXPECT_NEAR(e, 100.0 - 998.999, 1e-9);
    ToPlaneCoord(g, {records::kPosDatum, 36.1, 140.1, 100.0, 999.0}, &x, &y, &e);
    EXPECT_EQ(e, 100.0);
    double lat = 0, lon = 0, h = 0;
    ToDatumLatLon(g, {records::kPosPlane, 1000.0, 2000.0, 60.0, 40.0}, &lat, &lon, &h);
    EXPECT_DOUBLE_EQ(h, 100.0);
    ToGnssLatLon(g, {records::kPosPlane, 1000.0, 2000.0, 60.0, 999.0}, &lat, &lon, &h);
    EXPECT_DOUBLE_EQ(h, 60.0);
}

TEST(PosConvert, UnknownKindLeavesTheOutputs) {
    double x = 1, y = 2, e = 3;
    ToPlaneCoord({0, 9}, {7, 36.1, 140.1, 10.0, 999.0}, &x, &y, &e);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(e, 3);
}

// One point given in each of the four kinds lands on the same plane position and the same
// receiver position, to the millimetre. In the Japanese datum the way back to the receiver's
// form crosses gnsscalc's datum shift twice, which keeps it to a few millimetres.
TEST(PosConvert, EveryKindRoundTrips) {
    for (int datum : {0, 1}) {
        const double back = datum == 0 ? kMm : 0.005;
        const GeoSetting g{datum, 9};
        const Position gnss{records::kPosGnss, 36.103, 140.087, 70.0, 40.0};
        double x = 0, y = 0, e = 0;
        ToPlaneCoord(g, gnss, &x, &y, &e);
        double dlat = 0, dlon = 0, dh = 0;
        ToDatumLatLon(g, gnss, &dlat, &dlon, &dh);
        double X = 0, Y = 0, Z = 0;
        ToEcef(g, gnss, &X, &Y, &Z);
        const Position forms[] = {gnss,
                                  {records::kPosDatum, dlat, dlon, dh, 40.0},
                                  {records::kPosPlane, x, y, e, 40.0},
                                  {records::kPosEcef, X, Y, Z, 40.0}};
        for (const Position& p : forms) {
            double px = 0, py = 0, pe = 0, glat = 0, glon = 0, gh = 0;
            ToPlaneCoord(g, p, &px, &py, &pe);
            ToGnssLatLon(g, p, &glat, &glon, &gh);
            EXPECT_NEAR(px, x, kMm) << datum << " kind " << p.kind;
            EXPECT_NEAR(py, y, kMm) << datum << " kind " << p.kind;
            EXPECT_NEAR(pe, e, kMm) << datum << " kind " << p.kind;
            double bx = 0, by = 0, bz = 0;
            ToEcef(g, {records::kPosGnss, glat, glon, gh, 40.0}, &bx, &by, &bz);
            EXPECT_NEAR(bx, X, back) << datum << " kind " << p.kind;
            EXPECT_NEAR(by, Y, back) << datum << " kind " << p.kind;
            EXPECT_NEAR(bz, Z, back) << datum << " kind " << p.kind;
        }
    }
}

} // namespace
} // namespace olza::gnsscommon
