// Observations to coordinates and back, against a computation of its own: the assumed station,
// the horizon-zero vertical setting, the round trip with scale and sea level on and off, the
// undoing of the reductions, and the lookups of station and points.

#include "programs/sweepobs/tests/store_fixture.h"

#include <numbers>

namespace olza::sweepobs {
namespace {

using Geometry = FaceStoreTest;

constexpr double kDeg = std::numbers::pi / 180;

TEST_F(Geometry, AssumedStationAndHorizonZero) {
    // No points are stored here, so the expected position counts from an origin of 0, 0, 0: a
    // level sight at angle 0 runs along x, and z is the 1.5 passed to NewWork.
    ASSERT_NO_FATAL_FAILURE(NewWork(1.5, 1, 2, 1));
    Xyz p = ObsToXyz(w, 0.0, 90.0, 10.0);
    EXPECT_NEAR(p.x, 10.0, 1e-9);
    EXPECT_NEAR(p.y, 0.0, 1e-9);
    EXPECT_NEAR(p.z, 1.5, 1e-9);
    s_modes[10] = 1; // vertical angles from the horizon: 0 is zenith 90
    p = ObsToXyz(w, 0.0, 0.0, 10.0);
    EXPECT_NEAR(p.x, 10.0, 1e-9);
    EXPECT_NEAR(p.y, 0.0, 1e-9);
    EXPECT_NEAR(p.z, 1.5, 1e-9);
}

TEST_F(Geometry, ListedStationAgainstOwnComputation) {
    Point(1, u"ST", 100, 200, 50);
    Point(2, u"BS", 100, 300); // due east: azimuth 90
    ASSERT_NO_FATAL_FAILURE(NewWork(1.5, 1, 2, 0));
    const Xyz p = ObsToXyz(w, 30.0, 80.0, 20.0);
    // Whole degrees read the same in degrees-minutes-seconds, so 30.0 and 80.0 go in without
    // DmsOf. hd is about 19.696 and vd about 3.473.
    const double hd = 20 * std::sin(80 * kDeg), vd = 20 * std::cos(80 * kDeg);
    // The 120 is the backsight azimuth 90 plus the observed 30. x takes the cosine and y the sine,
    // giving about 90.152 and 217.057.
    EXPECT_NEAR(p.x, 100 + hd * std::cos(120 * kDeg), 0.0015);
    EXPECT_NEAR(p.y, 200 + hd * std::sin(120 * kDeg), 0.0015);
    EXPECT_NEAR(p.z, 51.5 + vd, 0.0015);
}

TEST_F(Geometry, RoundTripGivesBackTheObservation) {
    Point(1, u"ST", -1234.567, 8765.432, 12.345);
    Point(2, u"BS", -1000, 9000);
    ASSERT_NO_FATAL_FAILURE(NewWork(1.432, 1, 2, 0));
    const struct {
        double haDeg, zenithDeg, sd;
    } sights[] = {{0, 90, 10}, {12.3456, 85.5, 37.25}, {200.75, 101.25, 123.456}, {359.9, 70, 5.5}};
    // The same settings apply on the way out and back, so the reductions must cancel in all four
    // combinations. This does not check their size.
    for (int scale = 0; scale < 2; ++scale)
        for (int sea = 0; sea < 2; ++sea) {
            s_modes[1] = scale;
            s_factors[4] = 0.9996;
            s_modes[2] = sea;
            s_factors[5] = 850;
            for (const auto& s : sights) {
                SCOPED_TRACE(testing::Message() << "scale " << scale << " sea " << sea << " ha " << s.haDeg);
                const double ha = DmsOf(s.haDeg), va = DmsOf(s.zenithDeg);
                const FaceObs back = XyzToObs(w, ObsToXyz(w, ha, va, s.sd));
                // Angles are compared in seconds because values in degrees-minutes-seconds cannot
                // be subtracted directly. The next step handles the full circle of 1296000
                // seconds: 0 coming back as one second short of it counts as a difference of 1,
                // not 1295999.
                double dHa = std::fabs(SecondsOf(back.ha) - SecondsOf(ha));
                dHa = std::min(dHa, 1296000 - dHa);
                // a millimetre at these distances is well under ten seconds of arc
                EXPECT_LT(dHa, 3600 * 0.0015 / s.sd / kDeg);
                // The bound is 0.0015 across the line of sight turned into seconds of arc: about
                // 31 at distance 10, about 2.5 at 123.456.
                EXPECT_LT(std::fabs(SecondsOf(back.va) - SecondsOf(va)), 3600 * 0.0015 / s.sd / kDeg);
                EXPECT_NEAR(back.sd, s.sd, 0.003);
            }
        }
}

TEST_F(Geometry, GroundDistanceUndoesOnlyWhatIsSwitchedOn) {
    EXPECT_DOUBLE_EQ(GridToGroundDist(100.0), 100.0);
    s_modes[1] = 1;
    s_modes[2] = 1;
    s_factors[4] = 0; // no scale factor
    s_factors[5] = 0; // no mean elevation
    EXPECT_DOUBLE_EQ(GridToGroundDist(100.0), 100.0);
    s_factors[4] = -1;
    EXPECT_DOUBLE_EQ(GridToGroundDist(100.0), 100.0);
    // The grid distance is divided by the scale factor: 100 / 0.5 = 200. Zero and negative factors
    // above leave it unchanged.
    s_factors[4] = 0.5;
    EXPECT_DOUBLE_EQ(GridToGroundDist(100.0), 200.0);
    // A scale of 1 leaves the sea level part alone: 100 * 11 / 10 = 110.
    s_factors[4] = 1;
    s_factors[5] = 637000; // R / (R + H) = 10 / 11
    EXPECT_DOUBLE_EQ(GridToGroundDist(100.0), 110.0);
}

TEST_F(Geometry, StationForRecalculationCodes) {
    Point(1, u"XYZ", 1, 2, 3);
    Point(2, u"XY", 4, 5);
    Point(3, u"NONE", NAN, NAN);
    // The units digit is the station: 0 complete, 2 without height, 1 without coordinates or not
    // stored. Ten is added when the backsight has no coordinates or is not stored, so station 2
    // with backsight 9 gives 12. A backsight without height is accepted.
    const struct {
        int station, backsight, code;
    } cases[] = {{1, 2, 0}, {2, 1, 2}, {3, 2, 1}, {9, 2, 1}, {1, 3, 10}, {2, 9, 12}, {9, 9, 11}};
    for (const auto& c : cases) {
        FaceSetupRecord s;
        s.stationNo = c.station;
        s.backsightNo = c.backsight;
        s.assumed = 1; // not consulted here
        w.Load(34, u"面計測", 0);
        FacePartInfo part;
        ASSERT_EQ(w.SavePart(part), 0);
        ASSERT_TRUE(w.StoreSetup(s));
        EXPECT_EQ(LoadStationForCalc(w), c.code) << c.station << " " << c.backsight;
    }
}

TEST_F(Geometry, PointLookupResults) {
    Point(1, u"FULL", 1.23456, 2, 3);
    Point(2, u"FLAT", 4, 5);
    Point(3, u"BARE", NAN, NAN);
    // Unlike the codes above, the lookup tells a point without coordinates (1) from one not stored
    // (-1), and the former still returns its name.
    const PointXyz full = LookupPointXyz(w, 1), flat = LookupPointXyz(w, 2), bare = LookupPointXyz(w, 3),
                   none = LookupPointXyz(w, 4);
    EXPECT_EQ(full.result, 0);
    EXPECT_EQ(full.name, u"FULL");
    EXPECT_DOUBLE_EQ(full.x, 1.235); // coordinate-rounded
    EXPECT_EQ(flat.result, 2);
    EXPECT_DOUBLE_EQ(flat.y, 5);
    EXPECT_EQ(bare.result, 1);
    EXPECT_EQ(bare.name, u"BARE");
    EXPECT_EQ(none.result, -1);
    EXPECT_EQ(none.name, u"");
}

} // namespace
} // namespace olza::sweepobs
