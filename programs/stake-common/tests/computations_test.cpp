// The computations every stakeout screen uses: target and ground values from the set-up, the
// rounding of points, and the settings of program 112 as they read back.

#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_settings.h"
#include "programs/stake-common/tests/stake_fixture.h"

#include <cmath>

namespace olza::stake {
namespace {

// Checks the values a stakeout screen aims with and the settings that steer it. The fixture places
// a station at the origin and a backsight 100 m north of it, then writes the set-up straight into
// the shared state. Each test adds points and asks for target values, which include the heights,
// or for ground values, which do not. Angles are whole seconds of arc, counted clockwise from the
// backsight. Points have to be put in after the base SetUp, which opens the stores. The Settings
// tests need no points: they write a condition as text or number and read it back through its
// accessor.
class TargetValues : public StakeStoreTest {
protected:
    void SetUp() override {
        StakeStoreTest::SetUp();
        PutPoint(1, 0, 0, 10);   // station
        PutPoint(2, 100, 0, 10); // backsight, north
        SetUp3D(1.5);
    }
    // Passing kNoZ as the height turns the same set-up into a two-dimensional one, as the 2D test
    // does.
    void SetUp3D(double height) {
        StakeState& s = StakeStateOf();
        s.setup.instrumentPoint = 1;
        s.setup.backsightPoint = 2;
        s.setup.instrumentHeight = height;
    }
    // The -7 starting values differ from every result expected here, -1 and 0 included, so an
    // output that was never written shows up.
    struct Values {
        int ha = -7, za = -7;
        double hd = -7, vd = -7;
    };
    Values Target(int number, double th = 1.5) {
        Values v;
        EXPECT_EQ(StakeTargetValues(number, th, &v.ha, &v.za, &v.hd, &v.vd), 0) << number;
        return v;
    }
};

TEST_F(TargetValues, StakeAtTheStationAimsLevelAtTheBacksight) {
    PutPoint(3, 0, 0, 10);
    const Values v = Target(3);
    EXPECT_EQ(v.ha, 0);
    EXPECT_EQ(v.hd, 0.0);
    // 324000 is 90 * 3600, a level line of sight. The heights cancel: axis 10 + 1.5 and target 10
    // + 1.5, so the difference is 0.
    EXPECT_EQ(v.za, 324000);
    EXPECT_EQ(v.vd, 0.0);
}

TEST_F(TargetValues, BacksightAtTheStationCountsFromNorth) {
    // Moving the backsight onto the station leaves no direction to count from. The angles then
    // start at north, the x axis: east gives 90 * 3600 = 324000 and south 180 * 3600 = 648000.
    PutPoint(2, 0, 0, 10);
    PutPoint(3, 0, 100, 10); // east
    PutPoint(4, -50, 0, 10); // south
    EXPECT_EQ(Target(3).ha, 324000);
    EXPECT_EQ(Target(4).ha, 648000);
}

TEST_F(TargetValues, CounterClockwiseOfTheBacksightWrapsBelowAFullCircle) {
    PutPoint(3, 100, -1, 10); // a little west of north
    const Values v = Target(3);
    // The point lies atan(1/100), about 2063", anticlockwise of the backsight. The result must
    // therefore be near 1296000 - 2063 = 1293937 and not a negative angle.
    EXPECT_GT(v.ha, 1290000);
    EXPECT_LT(v.ha, 1296000);
}

TEST_F(TargetValues, HeightsAddedOnlyToTheTargetValues) {
    PutPoint(3, 0, 100, 12.345);
    const Values v = Target(3, 2.0);
    EXPECT_EQ(v.ha, 324000);
    EXPECT_DOUBLE_EQ(v.hd, 100.0);
    // Axis 10 + 1.5, target 12.345 + 2.0.
    EXPECT_NEAR(v.vd, 2.845, 1e-9);
    // 206264.806 is the number of seconds in a radian. The slope of 2.845 over 100 is about 5867",
    // so the zenith angle is near 318133; the tolerance of one second covers the cut to whole
    // seconds.
    const double zenith = 90.0 * 3600 - std::atan(2.845 / 100.0) * 206264.806;
    EXPECT_NEAR(v.za, zenith, 1.0);
    int ha = 0;
    double hd = 0, vd = 0;
    ASSERT_EQ(StakeGroundValues(3, &ha, &hd, &vd), 0);
    EXPECT_EQ(ha, 324000);
    // Ground values leave out both the instrument and the target height: 12.345 - 10 = 2.345.
    EXPECT_NEAR(vd, 2.345, 1e-9);
}

TEST_F(TargetValues, LeastAngleStepRoundsTheAngle) {
    // atan(0.001) = 206.26" and atan(0.003) = 618.79", truncated to whole seconds first.
    PutPoint(3, 1000, 1, 10);
    PutPoint(4, 1000, 3, 10);
    const struct {
        int step, three, four;
    } cases[] = {{0, 206, 618}, {1, 205, 620}, {2, 210, 620}};
    // Step 1 means 5": 206 leaves 1 and falls to 205, 618 leaves 3 and rises to 620. Step 2 means
    // 10": 206 leaves 6 and rises to 210, 618 leaves 8 and rises to 620.
    for (const auto& c : cases) {
        instrument->Set("mode11", c.step);
        EXPECT_EQ(Target(3).ha, c.three) << "step " << c.step;
        EXPECT_EQ(Target(4).ha, c.four) << "step " << c.step;
    }
}

TEST_F(TargetValues, TwoDimensionalHasNoZenithNorHeight) {
    // The point has a height of 50, yet without an instrument height neither function may give a
    // height difference. The marker for none is 1e-37 for distances and -1 for the zenith angle.
    SetUp3D(kNoZ);
    PutPoint(3, 0, 100, 50);
    const Values v = Target(3);
    EXPECT_EQ(v.za, -1);
    EXPECT_EQ(v.vd, 1e-37);
    int ha = 0;
    double hd = 0, vd = 0;
    ASSERT_EQ(StakeGroundValues(3, &ha, &hd, &vd), 0);
    EXPECT_EQ(vd, 1e-37);
}

TEST_F(TargetValues, MissingPointLeavesTheOutputs) {
    PutPoint(5, 0, 0, kNoZ, false); // a name without coordinates
    // Point 5 is in the list but has no x and y, while 77 is not in the list at all. Callers get
    // the same -1 for both and keep their old values.
    for (int number : {5, 77}) {
        int ha = -7, za = -7;
        double hd = -7, vd = -7;
        EXPECT_EQ(StakeTargetValues(number, 0, &ha, &za, &hd, &vd), -1);
        EXPECT_EQ(StakeGroundValues(number, &ha, &hd, &vd), -1);
        EXPECT_EQ(ha, -7);
        EXPECT_EQ(za, -7);
        EXPECT_EQ(hd, -7);
        EXPECT_EQ(vd, -7);
    }
}

TEST_F(TargetValues, PointsAreRoundedByTheCoordinateRule) {
    PutPoint(3, 10.12345, 20.98765, 1.00049);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(StakePointXYZ(3, &x, &y, &z), 0);
    EXPECT_DOUBLE_EQ(x, 10.123);
    EXPECT_DOUBLE_EQ(y, 20.988);
    EXPECT_DOUBLE_EQ(z, 1.0);
    StakeStateOf().display.zhyCmp = 1; // floating: left as stored
    ASSERT_EQ(StakePointXY(3, &x, &y), 0);
    EXPECT_DOUBLE_EQ(x, 10.12345);
    // These checks answer 0 for present and -1 for missing, so the result must not be used as a
    // boolean.
    EXPECT_EQ(StakeHasZ(3), 0);
    EXPECT_EQ(StakeHasXY(77), -1);
    EXPECT_EQ(StakePointXY(77, &x, &y), -1);
    // Unlike the target values, a failed coordinate read does overwrite its output: x held
    // 10.12345 and is now 0.
    EXPECT_EQ(x, 0.0);
}

TEST_F(TargetValues, KeptPointsGoWithTheNextLoad) {
    PutPoint(3, 0, 100, 10);
    EXPECT_EQ(Target(3).ha, 324000);
    // PutPoint would call StakeForgetPoints; writing to the list directly does not, so the kept
    // copy of point 3 still says east until the load drops it.
    JZaPutXY(JZaSearchNo(3), -100, 0); // changed behind the program's back
    StakeLoadWork(112, u"測設", 0);
    SetUp3D(1.5);
    EXPECT_EQ(Target(3).ha, 648000);
}

class Settings : public StakeStoreTest {};

TEST_F(Settings, ModeD3GivesTheNewInstrumentHeight) {
    // A height of 0.0 stands for 3D with the height still to be entered, and kNoZ for 2D. Only the
    // text "1" or a missing setting gives 3D here; "5" and "x" fall to 2D.
    EXPECT_EQ(StakeNewInstrumentHeight(), 0.0); // missing: 3D
    const struct {
        const char16_t* text;
        double height;
    } cases[] = {{u"1", 0.0}, {u"0", kNoZ}, {u"5", kNoZ}, {u"x", kNoZ}};
    for (const auto& c : cases) {
        SetAppJkn(112, u"ModeD3", c.text);
        EXPECT_EQ(StakeNewInstrumentHeight(), c.height);
    }
    SetAppJkn(112, u"ModeD3", u"0");
    // The mode has to be stored before the load, because the load is what carries it into the
    // set-up that StakeIs3D looks at.
    StakeLoadWork(112, u"測設", 0);
    EXPECT_FALSE(StakeIs3D());
}

TEST_F(Settings, ModesAreClamped) {
    // With nothing stored yet, these are the defaults. Screen is then held to 0..2: 7 becomes 2
    // and -3 becomes 0.
    EXPECT_EQ(StakeModeD0(), 1);
    EXPECT_EQ(StakeModeD1(), 0);
    EXPECT_EQ(StakeScreenPage(), 0);
    SetAppJkn(112, u"Screen", u"7");
    EXPECT_EQ(StakeScreenPage(), 2);
    SetAppJkn(112, u"Screen", u"-3");
    EXPECT_EQ(StakeScreenPage(), 0);
    SetAppJkn(112, u"ModeD0", u"0");
    EXPECT_EQ(StakeModeD0(), 0);
}

TEST_F(Settings, NextPointStaysInsideItsRange) {
    // NoMov 1 switches the stepping on, and NoCount gives the direction, 0 up and 1 down. A step
    // that would leave 1..99999 is dropped: 99999 stays going up, 1 stays going down, and 10
    // becomes 9.
    SetIntJkn(u"NoMov", 1);
    SetIntJkn(u"NoCount", 0);
    int number = 99999;
    char16_t name[17] = u"A";
    StakeStepNextPoint(&number, name);
    EXPECT_EQ(number, 99999);
    SetIntJkn(u"NoCount", 1);
    number = 1;
    StakeStepNextPoint(&number, name);
    EXPECT_EQ(number, 1);
    number = 10;
    StakeStepNextPoint(&number, name);
    EXPECT_EQ(number, 9);
    int loaded = 0;
    char16_t back[17] = {};
    // Nothing here saves the number explicitly, so reading back 9 shows that the step itself
    // stores the number and name.
    StakeLoadNextPoint(&loaded, back);
    EXPECT_EQ(loaded, 9);
    EXPECT_EQ(std::u16string(back), std::u16string(name));
}

TEST_F(Settings, TargetHeightAndItsHistory) {
    EXPECT_EQ(StakeLoadFs(), 0.0);
    StakeSaveFs(1.25);
    WCHAR text[64] = {};
    // The height is kept as text with three decimals under program number 99999, not under 112.
    ASSERT_EQ(GetAppJkn(99999, u"Fs", text), 0);
    EXPECT_EQ(std::u16string(text), u"1.250");
    EXPECT_EQ(StakeLoadFs(), 1.25);
    StakeSaveFsHistory({u"1.250", u"2.000"});
    EXPECT_EQ(StakeLoadFsHistory(), (std::vector<std::u16string>{u"1.250", u"2.000"}));
}

} // namespace
} // namespace olza::stake
