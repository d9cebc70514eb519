// The questions before the run for each case of missing coordinates, and the station loaded from
// the coordinate list.

#include "programs/handover/station_setup.h"

#include "libs/pointstore/pointstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

namespace olza::handover {
namespace {

TEST(CoordinateQuestion, EachCase) {
    const std::u16string noStation = u"器械点の座標が未登録です。\n器械点座標を\n  X=0.000,Y=0.000,Z=0.000\n"
                                     u"後視点座標を\n  X=10.000,Y=0.000\nとして計算を行いますか？";
    const std::u16string noZ =
        u"器械点のZ座標が未登録です。\n器械点のZ座標をZ=0.000として\n計算を行いますか？";
    const std::u16string noBack = u"後視点の座標が未登録です。\n器械点座標を\n  X=0.000,Y=0.000,Z=0.000\n"
                                  u"後視点座標を\n  X=10.000,Y=0.000\nとして計算を行いますか？";
    struct Case {
        PointsKnown known;
        bool formHasZ;
        std::u16string question; // empty: none
    };
    // A missing station outranks the other gaps, and a missing Z is asked about only where the
    // form has one. The third row shows that a form without Z asks nothing once the station is
    // known, even with the other two flags false.
    const Case cases[] = {
        {{false, false, false}, false, noStation}, {{false, true, true}, true, noStation},
        {{true, false, false}, false, u""},        {{true, false, true}, true, noZ},
        {{true, true, false}, true, noBack},       {{true, true, true}, true, u""},
    };
    for (const Case& c : cases) {
        const char16_t* q = CoordinateQuestion(c.known, c.formHasZ);
        // Null means no question; it is turned into an empty string because a string cannot be
        // built from a null pointer.
        EXPECT_EQ(q ? std::u16string(q) : std::u16string(), c.question);
    }
}

class LoadedStation : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // A fatal failure here keeps the test body from running on a point list that did not open.
        ASSERT_EQ(JZaInit(), 0);
    }
};

TEST_F(LoadedStation, FromTheCoordinateList) {
    // The append returns the index that the put calls take, while LoadStation looks points up by
    // number (1, 10, 20).
    const int withZ = JZaAppendNoName(1, u"P1");
    ASSERT_GE(withZ, 0);
    JZaPutXY(withZ, 100.12345, -200.5);
    JZaPutZ(withZ, 10.00049);
    const int flat = JZaAppendNoName(10, u"P10");
    ASSERT_GE(flat, 0);
    JZaPutXY(flat, 5, 6);
    JZaAppendNoName(20, u"P20");

    const Conditions c;
    // Coordinates go to four decimals and heights to three, so 10.00049 becomes 10.0005, 1.4567
    // becomes 1.457 and -0.0004 becomes zero.
    Station s = LoadStation(c, 1, 1.4567, -0.0004);
    EXPECT_DOUBLE_EQ(s.x, 100.1235);
    EXPECT_DOUBLE_EQ(s.y, -200.5);
    EXPECT_DOUBLE_EQ(s.z, 10.0005);
    EXPECT_DOUBLE_EQ(s.instrumentHeight, 1.457);
    EXPECT_DOUBLE_EQ(s.targetHeight, 0.0);

    s = LoadStation(c, 10, 1.5, 1.2);
    EXPECT_DOUBLE_EQ(s.x, 5);
    EXPECT_DOUBLE_EQ(s.z, 0);
    // Station 10 has no Z: the height of a target is instrument height + VD - target height.
    EXPECT_DOUBLE_EQ(TargetCoordinates(c, s, 0, 10, 2.0).z, 2.3);

    // Point 20 is registered without coordinates, and 99 and 0 were not added; each of them gives
    // a station at the origin.
    for (long none : {20L, 99L, 0L}) {
        s = LoadStation(c, none, 0, 0);
        EXPECT_DOUBLE_EQ(s.x, 0);
        EXPECT_DOUBLE_EQ(s.y, 0);
        EXPECT_DOUBLE_EQ(s.z, 0);
    }
}

} // namespace
} // namespace olza::handover
