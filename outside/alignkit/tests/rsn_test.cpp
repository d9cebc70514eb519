// The Rsn_ functions on a route stored as routecalc stores it (straight - clothoid - arc -
// clothoid - straight), its positions worked out by the tests' own integration.

#include "outside/alignkit/alignkit.h"
#include "outside/alignkit/tests/integrator.h"

#include "common/records/route_records.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using alignkit_test::integrate;
using alignkit_test::k_of;
using alignkit_test::State;
using namespace olza::records;

// Stores a five-element route in the job database, opens it through the Rsn_ functions and
// compares centre points, width stakes and feet with an independent integration. SetUp works out
// where each element starts, Store writes those points and elements as a work record, and At gives
// the expected position at an added distance. The Rsn_ calls take no route handle: they share one
// open route, so Rsn_OpnRsn must succeed before positions can be asked for, and a closed or failed
// route has to answer kAlignNotOpen.
struct Piece {
    int16_t kind;
    double r1, A, r2, length;
};

// BP at (1000, 2000), direction 0.3 rad, added distance 0.
const Piece kRoute[] = {
    {kElemStraight, 0, 0, 0, 100},   {kElemClothoid, 0, 60, 150, 24}, {kElemArc, 150, 0, 150, 80},
    {kElemClothoid, 150, 60, 0, 24}, {kElemStraight, 0, 0, 0, 120},
};

class Rsn : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        State s{1000, 2000, 0.3};
        double add = 0;
        // Each element starts where the one before it ended. The five pieces give six entries,
        // with added distances 0, 100, 124, 204, 228 and 348; the sixth is the end of the route.
        for (const Piece& p : kRoute) {
            starts.push_back(s);
            adds.push_back(add);
            s = integrate(s, k_of(p.r1), k_of(p.r2), p.length, 0.01);
            add += p.length;
        }
        starts.push_back(s);
        adds.push_back(add);
    }
    void TearDown() override {
        // Some tests end with the route still open. It is closed before the base class takes down
        // the environment, so that it does not carry over into the next test.
        Rsn_ClsRsn();
        DeviceTest::TearDown();
    }

    // Stores the route as work record 1 (method 1: main points in node 2; method 4: in node 1),
    // its main points numbered from 501.
    void Store(int method, int missingXy = 0) {
        ASSERT_EQ(JDbPart0add(0, 1, u"R1", kRouteProgramNo, u"路線計算", 1), 0);
        JDbNodeLoc root{}, node1{}, points{};
        ASSERT_EQ(JDbNode0serch(0, &root, 2, 1, u""), 0);
        int data = -1;
        const RouteHeader header{method, 20};
        ASSERT_EQ(JDbData0add(root.part, root.node, root.slot, &data, sizeof header, &header), 0);
        ASSERT_EQ(JDbNode0add(root.part, root.node, root.slot, &node1), 0);
        points = node1;
        // Every method but kMethodElem has a start record in the first node and needs a second
        // node for the main points. For kMethodElem, points stays on the first node.
        if (method != kMethodElem) {
            RouteStart start{};
            ASSERT_EQ(JDbData0add(node1.part, node1.node, node1.slot, &data, sizeof start, &start), 0);
            ASSERT_EQ(JDbNode0add(root.part, root.node, root.slot, &points), 0);
        }
        for (size_t i = 0; i < starts.size(); ++i) {
            const int no = 501 + static_cast<int>(i);
            const int record = JZaAppendNoName(no, u"");
            ASSERT_GE(record, 0);
            // The point itself is still registered, only without coordinates. The default 0
            // matches none, as the numbers start at 501.
            if (no != missingXy) {
                ASSERT_EQ(JZaPutXY(record, starts[i].x, starts[i].y), 0);
            }
            MainPoint m{};
            m.pointNo = no;
            m.addDist = adds[i];
            // There is one main point more than there are elements: 501 to 505 each describe the
            // element that starts there, and 506 only marks the end.
            if (i < std::size(kRoute)) {
                m.kind = kRoute[i].kind;
                m.startRadius = kRoute[i].r1;
                m.paramA = kRoute[i].A;
                m.endRadius = kRoute[i].r2;
            } else {
                m.kind = kElemEnd;
            }
            ASSERT_EQ(JDbData0add(points.part, points.node, points.slot, &data, sizeof m, &m), 0);
        }
    }

    // The integrated centre line at an added distance.
    State At(double add) const {
        // Finds the last element that starts at or before add, so a joint belongs to the element
        // after it. The index stops at the last element, which keeps 348 inside the final
        // straight.
        size_t i = 0;
        while (i + 1 < std::size(kRoute) && adds[i + 1] <= add)
            ++i;
        // integrate spreads the change of curvature over the length it is given, so a shortened
        // element needs the curvature at the point asked for, not at the element's end. At 112.5
        // that is 12.5 / 24 of 1/150, or 1/288.
        return integrate(starts[i], k_of(kRoute[i].r1),
                         k_of(kRoute[i].r1) +
                             (k_of(kRoute[i].r2) - k_of(kRoute[i].r1)) * (add - adds[i]) / kRoute[i].length,
                         add - adds[i], 0.01);
    }

    std::vector<State> starts;
    std::vector<double> adds;
};

TEST_F(Rsn, CentreAndWidthPointsFollowTheChainedElements) {
    for (int method : {kMethodIpXy, kMethodElem}) {
        SCOPED_TRACE(method);
        // An ASSERT inside Store leaves only Store; this wrapper is what stops the test when
        // storing fails.
        ASSERT_NO_FATAL_FAILURE(Store(method));
        ASSERT_EQ(Rsn_OpnRsn(1), 0);
        // 48 steps of 7.25 make exactly 348, and these values have no rounding in binary, so both
        // ends of the route are tested too.
        for (double add = 0; add <= 348; add += 7.25) {
            SCOPED_TRACE(add);
            const State expect = At(add);
            double x = 0, y = 0;
            Rsn_Work work{};
            ASSERT_EQ(Rsn_GetCyu(add, &x, &y, &work), 0);
            EXPECT_NEAR(x, expect.x, 1e-7);
            EXPECT_NEAR(y, expect.y, 1e-7);
            EXPECT_NEAR(work.direction, expect.dir, 1e-9);
            EXPECT_EQ(work.addDist, add);
            for (int left : {1, 0}) {
                double hx = 0, hy = 0;
                ASSERT_EQ(Rsn_GetHab(add, left, 1, 5.0, &hx, &hy, nullptr), 0);
                // 5 m from the centre, square to the centre line, on the asked side.
                EXPECT_NEAR(std::hypot(hx - x, hy - y), 5.0, 1e-9);
                EXPECT_NEAR((hx - x) * std::cos(expect.dir) + (hy - y) * std::sin(expect.dir), 0, 1e-7);
                // The offset projected on the normal (-sin, cos), which points right of the
                // direction of travel: for direction 0 that is +y.
                const double right = (hx - x) * -std::sin(expect.dir) + (hy - y) * std::cos(expect.dir);
                EXPECT_NEAR(right, left ? -5.0 : 5.0, 1e-7);
            }
        }
        double x = 0, y = 0;
        EXPECT_EQ(Rsn_GetCyu(-0.01, &x, &y, nullptr), kAlignOutside);
        EXPECT_EQ(Rsn_GetCyu(348.01, &x, &y, nullptr), kAlignOutside);
        EXPECT_EQ(Rsn_ClsRsn(), 0);
        EXPECT_EQ(Rsn_GetCyu(10, &x, &y, nullptr), kAlignNotOpen);
        // The next method stores the same work record and point numbers again, so both must be
        // gone first.
        ASSERT_EQ(JDbPart0del(1), 0);
        ASSERT_EQ(JZaInit(), 0);
        for (int i = 0; i < JZaGetLimit(); ++i)
            JZaDelete(i);
    }
}

TEST_F(Rsn, FeetOfPointsBesideTheStraightAndTheCurves) {
    ASSERT_NO_FATAL_FAILURE(Store(kMethodIpXy));
    ASSERT_EQ(Rsn_OpnRsn(1), 0);
    struct Case {
        double add, right; // where the point stands
    };
    // The straight at 30.000, the entering clothoid, the arc, the leaving clothoid, the last
    // straight; right and left.
    const Case cases[] = {{30.0, 5}, {30.0, -5}, {112.5, 5}, {150.0, -5}, {190.0, 4}, {215.0, -3}, {300, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.add);
        const State on = At(c.add);
        const double px = on.x - c.right * std::sin(on.dir), py = on.y + c.right * std::cos(on.dir);
        int32_t count = -1;
        ASSERT_EQ(Rsn_GyaCnt(px, py, &count), 0);
        ASSERT_GE(count, 1);
        double add[100], x[100], y[100];
        ASSERT_EQ(Rsn_GetGya(count, add, x, y), count);
        bool found = false;
        for (int i = 0; i < count; ++i) {
            // A point near the curves may have feet on other elements too, so the expected one is
            // looked for among all those returned and not at a fixed index.
            if (std::fabs(add[i] - c.add) < 1e-6) {
                found = true;
                EXPECT_NEAR(x[i], on.x, 1e-6);
                EXPECT_NEAR(y[i], on.y, 1e-6);
            }
        }
        EXPECT_TRUE(found);
    }
    // Beside the straight, well away from the curve: exactly one foot.
    const State on = At(30);
    // The same offset as in the first case, now with an exact count: a second foot, or the same
    // foot reported twice, would fail here.
    int32_t count = 0;
    ASSERT_EQ(Rsn_GyaCnt(on.x - 5 * std::sin(on.dir), on.y + 5 * std::cos(on.dir), &count), 0);
    EXPECT_EQ(count, 1);
    // Behind BP: none.
    ASSERT_EQ(Rsn_GyaCnt(starts[0].x - 10 * std::cos(0.3), starts[0].y - 10 * std::sin(0.3), &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(Rsn, RoutesThatCannotBeOpened) {
    EXPECT_EQ(Rsn_OpnRsn(1), kAlignNoRoute) << "no work record";
    ASSERT_EQ(JDbPart0add(0, 2, u"W", 31, u"平面観測", 0), 0);
    EXPECT_EQ(Rsn_OpnRsn(2), kAlignNoRoute) << "another program's work record";
    // 503 is the point where the arc starts, so one main point without coordinates in the middle
    // of the route is enough to refuse it.
    ASSERT_NO_FATAL_FAILURE(Store(kMethodIpXy, 503));
    EXPECT_EQ(Rsn_OpnRsn(1), kAlignNoCoords);
    double x = 0, y = 0;
    EXPECT_EQ(Rsn_GetCyu(10, &x, &y, nullptr), kAlignNotOpen);
    // Starts at 9 to show that the refused call sets the count to 0 itself.
    int32_t count = 9;
    EXPECT_EQ(Rsn_GyaCnt(0, 0, &count), kAlignNotOpen);
    EXPECT_EQ(count, 0);
}

} // namespace
