// The observation screen's arithmetic: the cadence of the distance warning, the choice of the
// tracking sound and the rounded plane position a stored observation registers.

#include "programs/kinobs/obs_rules.h"

#include "outside/gnsscalc/gnsscalc.h"
#include "outside/mathkit/mathkit.h"

#include <gtest/gtest.h>

#include <vector>

namespace olza::kinobs {
namespace {

TEST(ObsRules, DistanceWarningOnTheFirstAndEveryFifthPositionOver) {
    OverDistanceWarning w;
    std::vector<int> sounded;
    for (int i = 1; i <= 12; ++i)
        if (w.Step(true, 600, 500))
            sounded.push_back(i);
    EXPECT_EQ(sounded, (std::vector<int>{1, 6, 11}));
    // Within the limit nothing sounds and the count starts again; switched off nothing sounds.
    EXPECT_FALSE(w.Step(true, 500, 500));
    EXPECT_TRUE(w.Step(true, 500.001, 500));
    EXPECT_FALSE(w.Step(false, 600, 500));
    EXPECT_TRUE(w.Step(true, 600, 500));
}

TEST(ObsRules, TrackingSound) {
    struct Case {
        bool base, ticked, line;
        double fromLine;
        TrackingSound sound;
    } cases[] = {
        {true, true, true, -0.15, TrackingSound::SystemBeep}, // left, beyond 0.1
        {true, true, true, -0.05, TrackingSound::Tracking},
        {true, true, true, 0.15, TrackingSound::SystemBeep},
        {true, true, true, 0.10, TrackingSound::Tracking},
        {true, true, false, 5.0, TrackingSound::Tracking}, // without a line every position
        {false, true, false, 0, TrackingSound::None},
        {true, false, false, 0, TrackingSound::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrackingSoundOf(c.base, c.ticked, c.line, c.fromLine, 0.1, 0.1), c.sound) << c.fromLine;
    // The widths of each side.
    EXPECT_EQ(TrackingSoundOf(true, true, true, -0.15, 0.2, 0.1), TrackingSound::Tracking);
    EXPECT_EQ(TrackingSoundOf(true, true, true, 0.15, 0.2, 0.1), TrackingSound::SystemBeep);
}

TEST(ObsRules, StoredPlanePointRoundedByTheMethod) {
    double x = 0, y = 0, e = 0;
    ASSERT_EQ(gc_GnssToPlane(0, 9, 36.103, 140.087, 50.0, &x, &y, &e), 0);
    for (int method : {0, 1}) {
        const PlanePoint p = StoredPlanePoint({0, 9}, false, 36.103, 140.087, 50.0, method);
        double rx = x, ry = y, re = e;
        Calc_marrtn(3, method, &rx);
        Calc_marrtn(3, method, &ry);
        Calc_marrtn(3, method, &re);
        EXPECT_EQ(p.x, rx);
        EXPECT_EQ(p.y, ry);
        EXPECT_EQ(p.elevation, re);
    }
    EXPECT_EQ(RecordGeoidHeight({0, 9}, false, 36.103, 140.087, 50.0), 999.0);
    EXPECT_NEAR(SlopeDistance(0, 36.103, 140.087, 50.0, 36.103, 140.087, 60.0), 10.0, 1e-6);
}

} // namespace
} // namespace olza::kinobs
