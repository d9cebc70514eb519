// The width-stake routes the fixture generator writes from a route-setting route, as this
// program loads them: a station every pitch metres with its points on the alignment.

#include "programs/alignstake/align_route.h"
#include "programs/alignstake/align_server.h"

#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_state.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/alignkit/fixture/route_fixture.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cmath>

namespace olza::align {
namespace {

class GeneratedRouteTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        stake::StakeStateOf() = stake::StakeState{};
        stake::StakeStateOf().display = stake::StakeDisplay{0, 4, 1, 3, 1, 3, 1, 0, 1, 0};
        AlignServerStart();
    }
    void TearDown() override {
        AlignServerEnd();
        DeviceTest::TearDown();
    }
    static void Expect(int point, double x, double y) {
        SCOPED_TRACE(point);
        double px = 0, py = 0;
        ASSERT_EQ(stake::StakePointXY(point, &px, &py), 0);
        EXPECT_NEAR(px, x, 0.0002);
        EXPECT_NEAR(py, y, 0.0002);
    }
};

TEST_F(GeneratedRouteTest, StationsAlongTheStraightAndTheArc) {
    ASSERT_EQ(alignkit_fixture::WriteStraightArcAlignment(1, 501), 0);
    alignkit_fixture::StakeRouteLayout layout;
    layout.part = 2;
    layout.name = u"GEN";
    layout.alignment = 1;
    layout.widths = {5.0, 10.0};
    EXPECT_EQ(alignkit_fixture::WriteStakeRoute(layout), 10) << "0 to 180 m every 20 m";
    ASSERT_EQ(AlignLoadRoute(2), 10);
    EXPECT_EQ(AlignRouteOf().header.alignmentId, 1);
    EXPECT_EQ(AlignRouteOf().largestAdd, 180.0);
    AlignBuildGroups(1);
    EXPECT_EQ(AlignGroupCount(kCentreGroup), 1);
    EXPECT_EQ(AlignGroupCount(kLeftGroup), 2);
    EXPECT_EQ(AlignGroupCount(kRightGroup), 2);
    // Station 1 on the straight north from (0, 0): its centre at 20 m, the left (west) stakes
    // and the right (east) ones.
    Expect(6, 20, 0);
    Expect(7, 20, -5);
    Expect(8, 20, -10);
    Expect(9, 20, 5);
    // Station 6 on the arc (radius 150 to the right, from 100 m): 20 m round the curve.
    const double t = 20.0 / 150.0;
    Expect(31, 100 + 150 * std::sin(t), 150 * (1 - std::cos(t)));
    // Its right stake 5 m towards the arc's centre (100, 150).
    Expect(34, 100 + 145 * std::sin(t), 150 - 145 * std::cos(t));
    layout.alignment = 9;
    layout.part = 3;
    EXPECT_EQ(alignkit_fixture::WriteStakeRoute(layout), -1) << "no such alignment";
}

} // namespace
} // namespace olza::align
