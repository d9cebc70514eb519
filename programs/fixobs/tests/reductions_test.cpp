// The reductions of the fixed-point program: the mean of both faces, distance corrections, the
// angles to turn to a point, the face test and the CSV angle text.

#include "programs/fixobs/reductions.h"
#include "programs/fixobs/tests/store_fixture.h"

#include <cmath>

namespace olza::fixobs {
namespace {

using records::FixPointRecord;
using records::FixStationRecord;

class ReductionsTest : public FixStoreTest {
protected:
    void SetUp() override {
        FixStoreTest::SetUp();
        UseDisplay(1);
    }

    // Station 1 at the origin (Z 10), backsight 2 due east; a work record with both and a
    // backsight read 0 on face left and 180 on face right.
    void StationAndBacksight() {
        ASSERT_EQ(FixStorePoint(1, u"ST", 0, 0, 10), 0);
        ASSERT_EQ(FixStorePoint(2, u"BS", 0, 100, 0), 0);
        FixSetMode(s, 0);
        ASSERT_EQ(FixCreateWork(s, u"W"), 0);
        FixStationRecord st;
        FixReadStation(s, &st);
        st.stationPoint = 1;
        st.instrumentHeight = 1.5;
        ASSERT_EQ(FixWriteStation(s, st), 0);
        FixPointRecord b;
        FixReadBacksight(s, &b);
        b.pointNo = 2;
        b.face[0].observed = b.face[1].observed = 1;
        b.face[0].horizontal = 0;
        b.face[1].horizontal = 180;
        ASSERT_EQ(FixWriteBacksight(s, b), 0);
    }
};

TEST_F(ReductionsTest, MeanOfBothFaces) {
    ASSERT_NO_FATAL_FAILURE(StationAndBacksight());
    FixPointRecord p;
    p.face[0] = {1, {}, 359.5950, 90, 10.000, 10.002, 0, 0, 0, 1, {}};
    p.face[1] = {1, {}, 180.0010, 270, 0, 0, 0, 0, 0, 0, {}};
    double ha = -1, va = -1, sd = -1;
    ASSERT_EQ(FixMeanObservation(s, p, &ha, &va, &sd), 0);
    EXPECT_LT(std::min(ha, 360 - ha), 1e-6) << ha; // the direction 0, not 180
    EXPECT_NEAR(va, 90, 1e-9);
    EXPECT_NEAR(sd, 10.001, 1e-9);

    // Face left only: against the face-left backsight, one distance without division.
    p.face[1] = {};
    p.face[0].horizontal = 45.3000;
    p.face[0].vertical = 88.1500;
    p.face[0].slope2 = 0;
    ASSERT_EQ(FixMeanObservation(s, p, &ha, &va, &sd), 0);
    EXPECT_NEAR(ha, 45.3, 1e-9);
    EXPECT_NEAR(va, 88.15, 1e-9);
    EXPECT_NEAR(sd, 10.000, 1e-9);
    p.face[0].distanceMeasured = 0;
    ASSERT_EQ(FixMeanObservation(s, p, &ha, &va, &sd), 0);
    EXPECT_EQ(sd, 0);

    // Without a backsight a check point has no mean.
    FixLoadWork(s, 0);
    EXPECT_NE(FixMeanObservation(s, p, &ha, &va, &sd), 0);
}

TEST_F(ReductionsTest, ProjectionAndScaleCorrections) {
    const double half = 3.141592653589793 / 2;
    SetAppJkn(360, u"SclFlg", u"0");
    SetAppJkn(360, u"ToueiFlg", u"1");
    SetAppJkn(360, u"Hyoko", u"0.000");
    EXPECT_NEAR(FixHorizDist(half, 6370.637), 6370.637, 1e-9);
    SetAppJkn(360, u"Hyoko", u"637.000");
    EXPECT_NEAR(FixHorizDist(half, 6370.637), 6370.000, 1e-9);
    SetAppJkn(360, u"ToueiFlg", u"0");
    SetAppJkn(360, u"SclFlg", u"1");
    SetAppJkn(360, u"Scl", u"0.999900");
    EXPECT_NEAR(FixHorizDist(half, 1000), 999.9, 1e-9);
    // Vertical distances take no corrections.
    EXPECT_NEAR(FixVertDist(0, 12.3456), 12.346, 1e-9);
}

TEST_F(ReductionsTest, TurnAnglesWithZeroSetAndDirectionSet) {
    ASSERT_NO_FATAL_FAILURE(StationAndBacksight());
    struct Case {
        int backsightSet, face, ha;
    };
    // Target north-east: azimuth 45; backsight due east: azimuth 90.
    for (const Case& c : {Case{1, 0, 162000}, Case{0, 0, 1134000}, Case{1, 1, 810000}, Case{0, 1, 486000}}) {
        s.cond.backsightSet = c.backsightSet;
        int ha = -1, va = -1;
        double sd = 0;
        ASSERT_EQ(FixTurnAngles(s, c.face, 100, 100, 11.5, 0, &ha, &va, &sd), 0);
        EXPECT_EQ(ha, c.ha) << c.backsightSet << " face " << c.face;
        EXPECT_GE(ha, 0);
        EXPECT_LT(ha, 1296000);
        EXPECT_EQ(va, c.face == 0 ? 324000 : 972000);
        EXPECT_NEAR(sd, std::sqrt(20000.0), 1e-3);
    }
    int ha = 0, va = 0;
    FixOtherFace(&ha, &va);
    EXPECT_EQ(ha, 648000);
    EXPECT_EQ(va, 0);
    s.backsightPoint = 77;
    double sd = 0;
    EXPECT_EQ(FixTurnAngles(s, 0, 100, 100, 0, 0, &ha, &va, &sd), -1);
}

TEST_F(ReductionsTest, PointCoordsFromInstrumentElevation) {
    ASSERT_NO_FATAL_FAILURE(StationAndBacksight());
    double x = 0, y = 0, z = 0;
    // Horizontal angle 270 from the backsight (east) is north; zenith 90.
    ASSERT_EQ(FixPointCoords(s, 270, 90, 50, 1.5, &x, &y, &z), 0);
    EXPECT_NEAR(x, 50, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    EXPECT_NEAR(z, 10.0, 1e-9); // station Z + instrument height - target height
    FixStationRecord st;
    FixReadStation(s, &st);
    st.useElevation = 1;
    st.elevation = 20.25;
    ASSERT_EQ(FixWriteStation(s, st), 0);
    ASSERT_EQ(FixPointCoords(s, 270, 90, 50, 1.5, &x, &y, &z), 0);
    EXPECT_NEAR(z, 18.75, 1e-9);
}

// Reference minus observed: a point observed 5 mm north of its reference gives dX −0.005; one
// 4 mm low in the same plan position gives dZ 0.004 and the 3D difference |dZ|.
TEST_F(ReductionsTest, ComparisonWithReference) {
    ASSERT_NO_FATAL_FAILURE(StationAndBacksight());
    const struct {
        double rx, ry, rz;
        double dx, dy, dz, d3;
    } cases[] = {
        {49.995, 0, 10, -0.005, 0, 0, 0.005},
        {50, 0, 10.004, 0, 0, 0.004, 0.004},
        {50.003, 0.004, 10, 0.003, 0.004, 0, 0.005},
    };
    for (const auto& c : cases) {
        FixPointRecord r;
        r.status = records::kFixStatusLeft;
        r.reference = {1, {}, c.rx, c.ry, c.rz};
        r.meanHorizontal = 270;
        r.meanVertical = 90;
        r.meanSlope = 50;
        r.targetHeight = 1.5;
        ASSERT_EQ(FixCompareWithReference(s, &r), 0);
        EXPECT_NEAR(r.observed.x, 50, 1e-9);
        EXPECT_NEAR(r.dx, c.dx, 1e-9);
        EXPECT_NEAR(r.dy, c.dy, 1e-9);
        EXPECT_NEAR(r.dz, c.dz, 1e-9);
        EXPECT_NEAR(r.difference3d, c.d3, 1e-9);
        EXPECT_EQ(r.observed.valid, 0) << "the flags stay as they were";
        EXPECT_EQ(r.status, records::kFixStatusLeft);
    }
    // Without the station's coordinates nothing changes.
    ASSERT_EQ(JZaDelete(JZaSearchNo(1)), 0);
    FixPointRecord r;
    r.dx = 7;
    EXPECT_EQ(FixCompareWithReference(s, &r), -1);
    EXPECT_EQ(r.dx, 7);
}

// Benchmark elevation + target height − rise, heights to the millimetre, within ±9999.9999.
TEST_F(ReductionsTest, BenchmarkElevation) {
    const struct {
        double bm, th, va, sd;
        bool zenithZero;
        double want;
    } cases[] = {
        {100.0, 1.5, 80.0, 25.0, true, 97.159},       // 10° up over 25 m: 4.341 m
        {100.0, 1.5, 10.0, 25.0, false, 97.159},      // the same with the horizon as zero
        {100.0, 1.5, 100.0, 25.0, true, 105.841},     // 10° down
        {9999.0, 1.5, 90.0, 25.0, true, 9999.9999},   // 10000.5 held at the limit
        {-9999.0, -1.0, 0.0, 0.0, false, -9999.9999}, // and at the lower one
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FixBenchmarkElevation(c.bm, c.th, c.va, c.sd, c.zenithZero), c.want, 1e-9)
            << c.bm << " " << c.va;
}

TEST(FixAngles, FaceTestForBothVerticalZeros) {
    struct Case {
        double v;
        int zenith, horizon;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{45, 1, 1}, Case{90, 1, 0}, Case{179.9, 1, 0}, Case{180, 0, 0},
                          Case{270, 0, 0}, Case{271, 0, 1}, Case{359, 0, 1}})
        for (int zero : {0, 1})
            EXPECT_EQ(FixIsFaceLeftFor(c.v, zero), zero == 0 ? c.zenith : c.horizon)
                << c.v << " zero " << zero;
    EXPECT_EQ(FixIsFaceLeftFor(45, 2), 0);
}

TEST(FixAngles, SixteenthsAndAlignment) {
    EXPECT_EQ(FixNormSixteenth(-1), 20735999);
    EXPECT_EQ(FixNormSixteenth(20736000), 0);
    EXPECT_EQ(FixNormSixteenth(-41472001), 20735999);
    double b = 0.1;
    FixAlignAngle(6.2, &b);
    EXPECT_NEAR(b, 0.1 + 6.283185307179586, 1e-12);
    b = 6.2;
    FixAlignAngle(0.1, &b);
    EXPECT_NEAR(b, 6.2 - 6.283185307179586, 1e-12);
}

TEST(FixAngles, CsvAngleText) {
    EXPECT_EQ(FixCsvAngleText(u"123-45-06"), u"123.4506");
    EXPECT_EQ(FixCsvAngleText(u"123-45-06.5"), u"123.45065");
    EXPECT_EQ(FixCsvAngleText(u"12345"), u"12345");
    std::u16string t = u"  0-00-10";
    EXPECT_EQ(FixCsvAngleText(t), u"  0.0010");
    std::u16string trimmed = u"AB  ";
    EXPECT_EQ(FixTrimRight(&trimmed), 2);
    std::u16string blank = u"   ";
    EXPECT_EQ(FixTrimRight(&blank), 1);
}

} // namespace
} // namespace olza::fixobs
