// The Rsn_ calls the alignment stakeout's calculator makes, on the fixture's straight-and-arc
// route (BP (0, 0), 100 m north to BC (100, 0), an arc of R 150 turning right for 80 m), whose
// points are worked out here by hand; and the limit of 100 feet on a route that circles a point.

#include "outside/alignkit/alignkit.h"
#include "outside/alignkit/fixture/route_fixture.h"

#include "common/records/route_records.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class RsnFixture : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        ASSERT_EQ(alignkit_fixture::WriteStraightArcAlignment(1, 501), 0);
    }
    void TearDown() override {
        Rsn_ClsRsn();
        DeviceTest::TearDown();
    }
};

// On the arc at added distance a: the centre (100, 150), the turn (a − 100) / 150.
void ArcPoint(double a, double offsetRight, double* x, double* y) {
    const double t = (a - 100) / 150;
    *x = 100 + 150 * std::sin(t) - offsetRight * std::sin(t);
    *y = 150 - 150 * std::cos(t) + offsetRight * std::cos(t);
}

TEST_F(RsnFixture, CentreAndWidthStakesByHand) {
    ASSERT_EQ(Rsn_OpnRsn(1), 0);
    struct Case {
        double add;
        int32_t left; // -1: the centre
        double width, x, y;
    };
    double ax = 0, ay = 0, lx = 0, ly = 0, rx = 0, ry = 0, ex = 0, ey = 0;
    ArcPoint(140, 0, &ax, &ay);
    ArcPoint(180, 0, &ex, &ey);
    ArcPoint(140, -5, &lx, &ly);
    ArcPoint(140, 7.5, &rx, &ry);
    const Case cases[] = {
        {50, -1, 0, 50, 0},   {50, 1, 5, 50, -5},  {50, 0, 5, 50, 5},     {0, 1, 5, 0, -5},
        {140, -1, 0, ax, ay}, {140, 1, 5, lx, ly}, {140, 0, 7.5, rx, ry}, {180, -1, 0, ex, ey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.add << " " << c.left << " " << c.width);
        double x = 0, y = 0;
        uint8_t work[36] = {};
        if (c.left < 0) {
            ASSERT_EQ(Rsn_GetCyu(c.add, &x, &y, work), 0);
        } else {
            ASSERT_EQ(Rsn_GetHab(c.add, c.left, 1, c.width, &x, &y, work), 0);
        }
        EXPECT_NEAR(x, c.x, 1e-7);
        EXPECT_NEAR(y, c.y, 1e-7);
    }
    double x = 0, y = 0;
    EXPECT_EQ(Rsn_GetCyu(180.001, &x, &y, nullptr), kAlignOutside);
    EXPECT_EQ(Rsn_GetHab(-0.001, 1, 1, 5, &x, &y, nullptr), kAlignOutside);
}

TEST_F(RsnFixture, FeetBesideTheStraightAndNone) {
    ASSERT_EQ(Rsn_OpnRsn(1), 0);
    int32_t count = 0;
    double add[100], x[100], y[100];
    // Beside the straight, before the arc's reach: the one foot at 50 m.
    ASSERT_EQ(Rsn_GyaCnt(50, 5, &count), 0);
    ASSERT_EQ(count, 1);
    ASSERT_EQ(Rsn_GetGya(count, add, x, y), 1);
    EXPECT_NEAR(add[0], 50, 1e-7);
    EXPECT_NEAR(x[0], 50, 1e-7);
    EXPECT_NEAR(y[0], 0, 1e-7);
    // Inside the arc, 10 m from it at 140 m: its foot there.
    double px = 0, py = 0;
    ArcPoint(140, 10, &px, &py);
    ASSERT_EQ(Rsn_GyaCnt(px, py, &count), 0);
    ASSERT_GE(count, 1);
    ASSERT_EQ(Rsn_GetGya(count, add, x, y), count);
    EXPECT_NEAR(add[count - 1], 140, 1e-6);
    // Behind BP: none.
    ASSERT_EQ(Rsn_GyaCnt(-10, 0, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(RsnFixture, UnknownAlignmentAndClosedRoute) {
    EXPECT_EQ(Rsn_OpnRsn(9), kAlignNoRoute);
    double x = 0, y = 0;
    EXPECT_EQ(Rsn_GetCyu(50, &x, &y, nullptr), kAlignNotOpen);
    EXPECT_EQ(Rsn_GetHab(50, 1, 1, 5, &x, &y, nullptr), kAlignNotOpen);
    ASSERT_EQ(Rsn_OpnRsn(1), 0);
    EXPECT_EQ(Rsn_ClsRsn(), 0);
    EXPECT_EQ(Rsn_GetCyu(50, &x, &y, nullptr), kAlignNotOpen);
}

TEST_F(RsnFixture, AtMostOneHundredFeet) {
    // 120 chords of a circle of 50 m about (1000, 1000): the centre has a foot on each.
    ASSERT_EQ(alignkit_fixture::WriteChordRingAlignment(2, 601, 1000, 1000, 50, 120), 0);
    const double chord = 2 * 50 * std::sin(M_PI / 120);
    ASSERT_EQ(Rsn_OpnRsn(2), 0);
    int32_t count = 0;
    ASSERT_EQ(Rsn_GyaCnt(1000, 1000, &count), 0);
    EXPECT_EQ(count, 100);
    double add[100], x[100], y[100];
    ASSERT_EQ(Rsn_GetGya(count, add, x, y), 100);
    EXPECT_NEAR(add[0], chord / 2, 1e-6) << "in route order";
    EXPECT_NEAR(add[99], chord * 99.5, 1e-6);
}

} // namespace
