// The calculations on the real store: chained IPs, curve points filed and numbered, dropped
// and closing points, failure codes that keep the earlier main points, the one-sided chain
// against the tests' own integration, and the element screen's conversions.

#include "programs/routecalc/route_calc.h"
#include "programs/routecalc/route_points.h"
#include "programs/routecalc/tests/route_fixture.h"

#include "outside/alignkit/tests/integrator.h"

#include <cmath>

namespace olza::routecalc {
namespace {

using records::MainPoint;

// One expected main point. Kind, radii and parameter describe the element that begins at the
// point: 0 a straight, 1 an arc, 2 a clothoid, while 3 marks the last point, where nothing begins.
struct Expect {
    int pointNo;
    double addDist;
    int kind;
    double startRadius, paramA, endRadius;
};

class Calc : public RouteTest {
protected:
    // Stores one input record through the fixture's route. A failed ASSERT leaves just this
    // helper, so the tests wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well. The angle and
    // distance matter to the tests by angle and distance; the others leave them 0.
    void PutIp(int index, int no, double a1, double r, double a2, double ia = 0, double next = 0) {
        IpRecord ip{};
        ip.ipNo = no;
        ip.a1 = a1;
        ip.radius = r;
        ip.a2 = a2;
        ip.ia = ia;
        ip.nextDistance = next;
        ASSERT_EQ(route.PutIp(index, &ip), 0);
    }
    // Reads the main points back through a second RouteState, so the tests compare what the store
    // holds and not the lists that the fixture's route keeps in memory. EXPECT is used inside
    // because ASSERT cannot stand in a function that returns a value.
    std::vector<MainPoint> Stored() {
        std::vector<MainPoint> out;
        RouteState loaded;
        loaded.Load(101, u"路線計算", route.WorkRecord());
        for (int i = 0; i < loaded.MainPointCount(); ++i) {
            MainPoint m{};
            EXPECT_EQ(loaded.ReadMainPoint(i, &m), 0);
            out.push_back(m);
        }
        loaded.Free();
        return out;
    }
    void ExpectMainPoints(const std::vector<Expect>& expect) {
        const auto stored = Stored();
        // Stops on a different count, since the loop below indexes both lists by the expected
        // size.
        ASSERT_EQ(stored.size(), expect.size());
        for (size_t i = 0; i < expect.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(stored[i].pointNo, expect[i].pointNo);
            EXPECT_NEAR(stored[i].addDist, expect[i].addDist, 1e-6);
            EXPECT_EQ(stored[i].kind, expect[i].kind);
            EXPECT_NEAR(stored[i].startRadius, expect[i].startRadius, 1e-9);
            EXPECT_NEAR(stored[i].paramA, expect[i].paramA, 1e-9);
            EXPECT_NEAR(stored[i].endRadius, expect[i].endRadius, 1e-9);
        }
    }
    // A tolerance of 0 demands the very same coordinates, which the failure test uses to show that
    // a point was not moved.
    static void ExpectXY(int no, double x, double y, double tolerance = 1e-7) {
        double px = 0, py = 0;
        ASSERT_EQ(PointXY(no, &px, &py), 0) << no;
        EXPECT_NEAR(px, x, tolerance) << no;
        EXPECT_NEAR(py, y, tolerance) << no;
    }
    static std::u16string Name(int no) {
        std::u16string name;
        PointName(no, &name);
        return name;
    }
};

TEST_F(Calc, ByAngleAndDistanceTheIpsAreChainedFromBp) {
    SetIntJkn(u"SinKeta", 6);
    SetIntJkn(u"SinHoho", 1);
    ASSERT_NO_FATAL_FAILURE(AddPoint(1, 0, 0, u"BP"));
    ASSERT_NO_FATAL_FAILURE(NewRoute(records::kMethodIpAng));
    ASSERT_EQ(route.SaveStartAng(0, 1, 2, 0, 100, 1001), 0);
    // From BP (0,0) in direction 0, 100 leads to IP 10 at (100,0); the turn of 90 degrees to the
    // right and 50 more lead to EP at (100,50). Y therefore grows to the right of the x axis.
    // Points 10 and 2 are not added beforehand: the calculation registers them.
    ASSERT_NO_FATAL_FAILURE(PutIp(0, 10, 0, 0, 0, 90.0000, 50));
    ASSERT_EQ(CalcIpAng(route), 0);
    double x = -1, y = -1;
    ASSERT_EQ(PointXY(10, &x, &y), 0);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 0);
    ASSERT_EQ(PointXY(2, &x, &y), 0);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // With no radius and no parameters the IP itself is the main point and keeps its number 10.
    // Distances are 100 and 100 + 50.
    ExpectMainPoints({{1, 0, 0, 0, 0, 0}, {10, 100, 0, 0, 0, 0}, {2, 150, 3, 0, 0, 0}});
    EXPECT_EQ(JZaSearchNo(1001), -1) << "a plain bend uses no stake number";
}

TEST_F(Calc, ByAngleAndDistanceCurvesAreLaidAndARefusedOneRegistersNothing) {
    SetIntJkn(u"SinKeta", 6);
    SetIntJkn(u"SinHoho", 1);
    ASSERT_NO_FATAL_FAILURE(AddPoint(1, 0, 0, u"BP"));
    ASSERT_NO_FATAL_FAILURE(NewRoute(records::kMethodIpAng));
    ASSERT_EQ(route.SaveStartAng(10, 1, 2, 0, 500, 1001), 0);
    ASSERT_NO_FATAL_FAILURE(PutIp(0, 10, 0, 600, 0, 90.0000, 400)); // tangent 600: does not fit
    EXPECT_EQ(CalcIpAng(route), kCalcCurveRefused);
    // The positions of the IP and EP do not depend on the curve, yet neither may be registered
    // once the curve is refused.
    EXPECT_EQ(JZaSearchNo(10), -1);
    EXPECT_EQ(JZaSearchNo(2), -1);
    EXPECT_EQ(route.MainPointCount(), 0);
    ASSERT_NO_FATAL_FAILURE(PutIp(0, 10, 0, 100, 0, 90.0000, 400));
    ASSERT_EQ(CalcIpAng(route), 0);
    ExpectXY(10, 500, 0);
    ExpectXY(2, 500, 400);
    ExpectXY(1001, 400, 0);
    ExpectXY(1002, 500, 100);
    // Radius 100 at 90 degrees has tangents of 100 * tan 45° = 100. BC lies 500 - 100 = 400 after
    // BP, at 410 with the start distance of 10; the arc adds about 157.08, and 400 - 100 = 300
    // remain from EC to EP.
    const double arc = 100 * M_PI / 2;
    ExpectMainPoints({{1, 10, 0, 0, 0, 0},
                      {1001, 410, 1, 100, 0, 100},
                      {1002, 410 + arc, 0, 0, 0, 0},
                      {2, 410 + arc + 300, 3, 0, 0, 0}});
}

// The same curve as in the test before, but from registered coordinates and with a start distance
// of 0. No start record is saved here, so BP 1, EP 2 and the first number 1001 come from the
// fixture.
TEST_F(Calc, OneIpLaysItsCurveBetweenBpAndEp) {
    ASSERT_NO_FATAL_FAILURE(AddPoint(1, 0, 0));
    ASSERT_NO_FATAL_FAILURE(AddPoint(10, 500, 0, u"IP1"));
    ASSERT_NO_FATAL_FAILURE(AddPoint(2, 500, 400));
    ASSERT_NO_FATAL_FAILURE(NewRoute(records::kMethodIpXy));
    ASSERT_NO_FATAL_FAILURE(PutIp(0, 10, 0, 100, 0));
    ASSERT_EQ(CalcIpXy(route), 0);
    // IA 90° right, R 100: tangents of 100.
    ExpectXY(1001, 400, 0);
    ExpectXY(1002, 500, 100);
    EXPECT_EQ(Name(1001), u"BC-1");
    EXPECT_EQ(Name(1002), u"EC-1");
    const double arc = 100 * M_PI / 2;
    ExpectMainPoints({{1, 0, 0, 0, 0, 0},
                      {1001, 400, 1, 100, 0, 100},
                      {1002, 400 + arc, 0, 0, 0, 0},
                      {2, 400 + arc + 300, 3, 0, 0, 0}});
}

TEST_F(Calc, PointsAreNumberedInRouteOrderAndABendKeepsItsIpNumber) {
    // BP, IP1 with A 60 R 150 A 60 (right), IP2 a plain bend, IP3 with R 200 (left), EP.
    ASSERT_NO_FATAL_FAILURE(AddPoint(1, 0, 0));
    ASSERT_NO_FATAL_FAILURE(AddPoint(11, 1000, 0, u"IP1"));
    ASSERT_NO_FATAL_FAILURE(AddPoint(12, 1000, 1000, u"IP2"));
    ASSERT_NO_FATAL_FAILURE(AddPoint(13, 2000, 2000, u"IP3"));
    ASSERT_NO_FATAL_FAILURE(AddPoint(2, 3000, 2000));
    ASSERT_NO_FATAL_FAILURE(NewRoute(records::kMethodIpXy));
    ASSERT_NO_FATAL_FAILURE(PutIp(0, 11, 60, 150, 60));
    ASSERT_NO_FATAL_FAILURE(PutIp(1, 12, 0, 0, 0));
    ASSERT_NO_FATAL_FAILURE(PutIp(2, 13, 0, 200, 0));
    ASSERT_EQ(CalcIpXy(route), 0);
    const auto stored = Stored();
    // Point numbers run on without a gap, four for IP1 and two for IP3, and the plain bend between
    // them uses none. The suffix of the names follows the IP's place in the list instead, so IP3
    // gives BC-3 although no curve point bears a 2.
    const std::vector<int> numbers = {1, 1001, 1002, 1003, 1004, 12, 1005, 1006, 2};
    ASSERT_EQ(stored.size(), numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(stored[i].pointNo, numbers[i]) << i;
        if (i > 0) {
            EXPECT_GT(stored[i].addDist, stored[i - 1].addDist) << i;
        }
    }
    const std::pair<int, const char16_t*> names[] = {{1001, u"KA1-1"}, {1002, u"KE1-1"}, {1003, u"KE2-1"},
                                                     {1004, u"KA2-1"}, {1005, u"BC-3"},  {1006, u"EC-3"}};
    for (const auto& [no, name] : names) {
        EXPECT_EQ(Name(no), name);
    }
    EXPECT_EQ(Name(12), u"IP2") << "the IP is not registered again";
    EXPECT_EQ(JZaSearchNo(1007), -1);
    // The kinds of the elements that begin at each point; the left arc has a negative radius.
    const int kinds[] = {0, 2, 1, 2, 0, 0, 1, 0, 3};
    for (size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(stored[i].kind, kinds[i]) << i;
    }
    // The input radius is 200; the minus comes from the turn. The route arrives at IP3 heading 45
    // degrees and leaves along the x axis, a turn to the left.
    EXPECT_EQ(stored[6].startRadius, -200);
    // The stored route, opened by alignkit as stakeout opens it, runs through every main point.
    ASSERT_EQ(Rsn_OpnRsn(route.WorkRecord()), 0);
    // Distances and coordinates are filed separately, so asking for the position at each stored
    // distance shows that both describe the same place, curves included.
    for (const MainPoint& m : stored) {
        double x = 0, y = 0, px = 0, py = 0;
        ASSERT_EQ(Rsn_GetCyu(m.addDist, &x, &y, nullptr), 0) << m.pointNo;
        ASSERT_EQ(PointXY(m.pointNo, &px, &py), 0);
        EXPECT_NEAR(x, px, 1e-6) << m.pointNo;
        EXPECT_NEAR(y, py, 1e-6) << m.pointNo;
    }
    Rsn_ClsRsn();
    // Index 1 is KA1-1, where the first clothoid leaves the straight: parameter 60, ending at
    // radius 150.
    EXPECT_EQ(stored[1].paramA, 60);
    EXPECT_EQ(stored[1].endRadius, 150);
}

// IP1 is 100 from BP and its tangent is 100 * tan 45° = 100, so BC falls on BP. BP then carries
// the arc itself (kind 1), and EC takes the first free number, 1001, while its name remains EC-1.
TEST_F(Calc, AFirstCurvePointOnBpIsDroppedAndTheNumbersCloseUp) {
    ASSERT_NO_FATAL_FAILURE(AddPoint(1, 0, 0));
    ASSERT_NO_FATAL_FAILURE(AddPoint(11, 100, 0, u"IP1"));
    ASSERT_NO_FATAL_FAILURE(AddPoint(12, 100, 300, u"IP2"));
    ASSERT_NO_FATAL_FAILURE(AddPoint(2, 300, 300));
    ASSERT_NO_FATAL_FAILURE(NewRoute(records::kMethodIpXy));
    ASSERT_NO_FATAL_FAILURE(PutIp(0, 11, 0, 100, 0)); // BC on BP
    ASSERT_NO_FATAL_FAILURE(PutIp(1, 12, 0, 50, 0));
    ASSERT_EQ(CalcIpXy(route), 0);
    // Between the curves 300 - 100 - 50 = 150 of straight remain, and after the second one 200 -
    // 50 = 150. The second curve turns left, hence its radius of -50.
    const double a1 = 100 * M_PI / 2, a2 = 50 * M_PI / 2;
    ExpectMainPoints({{1, 0, 1, 100, 0, 100},
                      {1001, a1, 0, 0, 0, 0},
                      {1002, a1 + 150, 1, -50, 0, -50},
                      {1003, a1 + 150 + a2, 0, 0, 0, 0},
                      {2, a1 + 150 + a2 + 150, 3, 0, 0, 0}});
    ExpectXY(1001, 100, 100);
    EXPECT_EQ(Name(1001), u"EC-1");
    ExpectXY(1002, 100, 250);
    ExpectXY(1003, 150, 300);
    EXPECT_EQ(JZaSearchNo(1004), -1);
}

// With tangents of 100, BC lies at (0,0), 50 after BP, and EC at (100,100) falls on EP. EP ends
// the arc directly, at 1050 plus the arc length, and number 1002 stays free.
TEST_F(Calc, ALastCurvePointOnEpIsNotRegisteredAndClosesWithNoLength) {
    ASSERT_NO_FATAL_FAILURE(AddPoint(1, -50, 0));
    ASSERT_NO_FATAL_FAILURE(AddPoint(11, 100, 0, u"IP1"));
    ASSERT_NO_FATAL_FAILURE(AddPoint(2, 100, 100));
    ASSERT_NO_FATAL_FAILURE(NewRoute(records::kMethodIpXy));
    ASSERT_NO_FATAL_FAILURE(PutIp(0, 11, 0, 100, 0));
    ASSERT_EQ(route.SaveStartXy(1000, 1, 2, 1001), 0);
    ASSERT_EQ(CalcIpXy(route), 0);
    ExpectMainPoints(
        {{1, 1000, 0, 0, 0, 0}, {1001, 1050, 1, 100, 0, 100}, {2, 1050 + 100 * M_PI / 2, 3, 0, 0, 0}});
    EXPECT_EQ(JZaSearchNo(1002), -1);
}

TEST_F(Calc, FailuresKeepTheEarlierMainPointsAndRegisterNothing) {
    ASSERT_NO_FATAL_FAILURE(AddPoint(1, 0, 0));
    ASSERT_NO_FATAL_FAILURE(AddPoint(11, 500, 0, u"IP1"));
    ASSERT_NO_FATAL_FAILURE(AddPoint(12, 500, 500, u"IP2"));
    ASSERT_NO_FATAL_FAILURE(AddPoint(2, 1000, 500));
    ASSERT_NO_FATAL_FAILURE(NewRoute(records::kMethodIpXy));
    ASSERT_NO_FATAL_FAILURE(PutIp(0, 11, 0, 100, 0));
    ASSERT_NO_FATAL_FAILURE(PutIp(1, 12, 0, 100, 0));
    ASSERT_EQ(CalcIpXy(route), 0);
    const auto before = Stored();
    // BP, two curves with two points each, and EP.
    ASSERT_EQ(before.size(), 6u);
    double x1001 = 0, y1001 = 0;
    ASSERT_EQ(PointXY(1001, &x1001, &y1001), 0);
    // The new input would move every curve point.
    ASSERT_NO_FATAL_FAILURE(PutIp(0, 11, 0, 200, 0));
    ASSERT_NO_FATAL_FAILURE(PutIp(1, 12, 0, 200, 0));
    struct Case {
        const char* what;
        int result;
    };
    // Points 91, 92 and 93 used below are not added in this test, so they have no coordinates. The
    // last case gives the second IP a radius of 900, whose tangent of 900 exceeds both 500 legs.
    const Case cases[] = {{"BP without coordinates", kCalcNoBp},
                          {"IP without coordinates", kCalcNoIp},
                          {"EP without coordinates", kCalcNoEp},
                          {"a curve that does not fit", kCalcCurveRefused}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round loads the route again and writes both the start and the second IP, so that
        // the bad value of the round before does not carry over.
        route.Load(101, u"路線計算", route.WorkRecord());
        if (c.result == kCalcNoBp) {
            ASSERT_EQ(route.SaveStartXy(0, 91, 2, 1001), 0);
        } else if (c.result == kCalcNoEp) {
            ASSERT_EQ(route.SaveStartXy(0, 1, 92, 1001), 0);
        } else {
            ASSERT_EQ(route.SaveStartXy(0, 1, 2, 1001), 0);
        }
        if (c.result == kCalcNoIp) {
            ASSERT_NO_FATAL_FAILURE(PutIp(1, 93, 0, 200, 0));
        } else if (c.result == kCalcCurveRefused) {
            ASSERT_NO_FATAL_FAILURE(PutIp(1, 12, 0, 900, 0));
        } else {
            ASSERT_NO_FATAL_FAILURE(PutIp(1, 12, 0, 200, 0));
        }
        EXPECT_EQ(CalcIpXy(route), c.result);
        const auto after = Stored();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            // Compared byte for byte: the earlier records must be untouched, not just nearly
            // equal.
            EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof(MainPoint)), 0) << i;
        }
        // The first curve fits even when the second is refused, so point 1001 would have moved if
        // points were registered before the whole route was worked out.
        ExpectXY(1001, x1001, y1001, 0);
    }
}

TEST_F(Calc, AFailedWriteAtAnyStepLeavesTheOldOrTheNewMainPoints) {
    ASSERT_NO_FATAL_FAILURE(AddPoint(1, 0, 0));
    ASSERT_NO_FATAL_FAILURE(AddPoint(11, 500, 0, u"IP1"));
    ASSERT_NO_FATAL_FAILURE(AddPoint(2, 500, 500));
    ASSERT_NO_FATAL_FAILURE(NewRoute(records::kMethodIpXy));
    ASSERT_NO_FATAL_FAILURE(PutIp(0, 11, 60, 150, 60));
    ASSERT_EQ(CalcIpXy(route), 0);
    const auto before = Stored();
    // Larger parameters and radius move the first curve point towards BP, so its distance tells
    // the new set from the old.
    ASSERT_NO_FATAL_FAILURE(PutIp(0, 11, 80, 200, 80));
    bool done = false;
    // Each round lets a later file operation fail with a disk-full error, until a calculation gets
    // through. If none does within 199 rounds, the check of done at the end fails.
    for (unsigned nth = 1; nth < 200 && !done; ++nth) {
        SCOPED_TRACE(nth);
        route.Load(101, u"路線計算", route.WorkRecord());
        file_ops::inject({FileOp::any, nth, ENOSPC, 0});
        const int result = CalcIpXy(route);
        // The injected failure must be lifted before Stored reads the route back, or it could
        // strike that reading instead.
        file_ops::reset();
        const auto after = Stored();
        if (result == 0) {
            done = true;
            ASSERT_EQ(after.size(), before.size());
            EXPECT_NE(after[1].addDist, before[1].addDist);
            break;
        }
        // The failure may hit the registering of points or the storing of main points; in both
        // cases the old set must still be complete. This test compares main points, not the
        // coordinates of the curve points.
        EXPECT_TRUE(result == kCalcNotRegistered || result == kCalcNotStored) << result;
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof(MainPoint)), 0) << i;
        }
    }
    EXPECT_TRUE(done);
}

TEST_F(Calc, ANodeLeftBehindByACalculationCutShortIsNotTakenForTheMainPoints) {
    ASSERT_NO_FATAL_FAILURE(AddPoint(1, 0, 0));
    ASSERT_NO_FATAL_FAILURE(AddPoint(11, 500, 0, u"IP1"));
    ASSERT_NO_FATAL_FAILURE(AddPoint(2, 500, 500));
    ASSERT_NO_FATAL_FAILURE(NewRoute(records::kMethodIpXy));
    ASSERT_NO_FATAL_FAILURE(PutIp(0, 11, 0, 100, 0));
    ASSERT_EQ(CalcIpXy(route), 0);
    // What a power loss between writing the new node and unlinking the old one leaves: a third
    // child holding part of a set.
    JDbNodeLoc root{}, stray{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, route.WorkRecord(), u""), 0);
    // The stray node is added below the route's root, beside the input and main-point nodes. Its
    // single record bears 4711, a number the route does not use, so it would show up if this node
    // were read.
    ASSERT_EQ(JDbNode0add(root.part, root.node, root.slot, &stray), 0);
    MainPoint partial{};
    partial.pointNo = 4711;
    int data = -1;
    ASSERT_EQ(JDbData0add(stray.part, stray.node, stray.slot, &data, sizeof partial, &partial), 0);
    route.Load(101, u"路線計算", route.WorkRecord());
    ASSERT_EQ(route.MainPointCount(), 4) << "node 2 is still the old set";
    ASSERT_NO_FATAL_FAILURE(PutIp(0, 11, 0, 200, 0));
    // The new calculation must again leave its own set as the one a fresh load finds. Radius 200
    // gives tangents of 200, so 300 of straight remain on both sides of an arc of 200 * pi / 2 =
    // 100 * pi.
    ASSERT_EQ(CalcIpXy(route), 0);
    ExpectMainPoints({{1, 0, 0, 0, 0, 0},
                      {1001, 300, 1, 200, 0, 200},
                      {1002, 300 + 100 * M_PI, 0, 0, 0, 0},
                      {2, 300 + 100 * M_PI + 300, 3, 0, 0, 0}});
}

// 130 IPs with four curve points each, plus BP and EP, make 522 main points. The IPs zigzag with
// legs of over 1000 that leave ample room for the curves, so the count is the one reason to
// refuse.
TEST_F(Calc, MoreThan500MainPointsAreRefusedBeforeAnythingIsWritten) {
    // 130 IPs written straight into the work record (the screens stop at 100), 4 points each.
    ASSERT_NO_FATAL_FAILURE(AddPoint(1, 0, 0));
    ASSERT_NO_FATAL_FAILURE(NewRoute(records::kMethodIpXy));
    JDbNodeLoc root{}, node1{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, route.WorkRecord(), u""), 0);
    ASSERT_EQ(JDbNode0top(root.part, root.node, root.slot, &node1), 0);
    for (int k = 0; k < 130; ++k) {
        ASSERT_NO_FATAL_FAILURE(AddPoint(10 + k, 1000.0 * (k + 1), (k % 2) * 500.0));
        IpRecord ip{};
        ip.ipNo = 10 + k;
        ip.a1 = 60;
        ip.radius = 150;
        ip.a2 = 60;
        int data = -1;
        ASSERT_EQ(JDbData0add(node1.part, node1.node, node1.slot, &data, sizeof ip, &ip), 0);
    }
    ASSERT_NO_FATAL_FAILURE(AddPoint(2, 132000, 0));
    // The records went past RouteState, so its lists do not know them until the route is loaded
    // again.
    route.Load(101, u"路線計算", route.WorkRecord());
    ASSERT_EQ(route.IpCount(), 130);
    EXPECT_EQ(CalcIpXy(route), kCalcTooManyPoints);
    EXPECT_EQ(JZaSearchNo(1001), -1);
    EXPECT_EQ(route.MainPointCount(), 0);
    EXPECT_TRUE(Blocks(route.WorkRecord(), 2, 48).empty());
}

TEST_F(Calc, OneSidedElementsEndWhereTheIndependentChainEnds) {
    ASSERT_NO_FATAL_FAILURE(AddPoint(1, 1000, 2000));
    ASSERT_NO_FATAL_FAILURE(NewRoute(records::kMethodKata));
    ASSERT_EQ(route.SaveStartKata(50, 1, 30.0000), 0);
    // The second value is the length of a straight or an arc, but the parameter A of a clothoid.
    // The first is the start radius and the third the end radius, with 0 for a straight end. The
    // point number names the element's end point.
    const KataElement elements[] = {
        {11, records::kElemStraight, {}, 0, 100, 0, {}},
        {12, records::kElemArc, {}, 50, 40, 0, {}},
        {13, records::kElemClothoid, {}, 0, 40, 80, {}},
    };
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(route.PutIp(i, &elements[i]), 0);
    }
    ASSERT_EQ(CalcKata(route), 0);
    using alignkit_test::integrate;
    // The independent chain takes curvatures, so radius 50 becomes 1/50 and a straight end 0.
    // Direction 30 is pi / 6. The clothoid's length follows from A² / R = 40² / 80 = 20.
    alignkit_test::State s{1000, 2000, M_PI / 6};
    s = integrate(s, 0, 0, 100);
    ExpectXY(11, s.x, s.y);
    s = integrate(s, 1 / 50.0, 1 / 50.0, 40);
    ExpectXY(12, s.x, s.y);
    s = integrate(s, 0, 1 / 80.0, 20);
    ExpectXY(13, s.x, s.y);
    // An element is filed at the point where it begins, so the arc that ends at 12 stands in the
    // row of 11, and its end radius stays 0 here. Distances from the start of 50: + 100, + 40, +
    // 20.
    ExpectMainPoints(
        {{1, 50, 0, 0, 0, 0}, {11, 150, 1, 50, 0, 0}, {12, 190, 2, 0, 40, 80}, {13, 210, 3, 0, 0, 0}});
    // BP without coordinates.
    ASSERT_EQ(route.SaveStartKata(50, 99, 30.0000), 0);
    EXPECT_EQ(CalcKata(route), kCalcNoBp);
    EXPECT_EQ(Stored().size(), 4u);
}

TEST_F(Calc, ElementKindAndTheElementScreensConversions) {
    struct Kind {
        double r1, a, r2;
        int kind;
    };
    // A parameter that counts makes a clothoid whatever the radii; otherwise a radius at either
    // end makes an arc, and neither a straight. Values up to 1e-7 of either sign count as zero,
    // while 2e-7 already counts.
    const Kind kinds[] = {{0, 0, 150, 1},   {0, 60, 0, 2},       {1e-8, 0, 0, 0},
                          {150, 0, 150, 1}, {-1e-7, 1e-7, 0, 0}, {100, 2e-7, 200, 2}};
    for (const Kind& k : kinds) {
        EXPECT_EQ(ElementKind(k.r1, k.a, k.r2), k.kind) << k.r1 << " " << k.a << " " << k.r2;
    }

    ASSERT_NO_FATAL_FAILURE(AddPoint(1, 0, 0));
    ASSERT_NO_FATAL_FAILURE(AddPoint(2, 0, 100));
    route.Load(101, u"路線計算", 0);
    // A pitch of 20 is what the station conversions at the end rely on.
    ASSERT_EQ(route.SaveHeader(0, 20), 0);
    MainPoint m{};
    m.pointNo = 1;
    m.addDist = 40;
    ASSERT_EQ(route.PutMainPoint(0, m), 0);
    m.pointNo = 2;
    m.addDist = 140;
    m.kind = records::kElemArc;
    m.startRadius = 2;
    m.endRadius = 2;
    ASSERT_EQ(route.PutMainPoint(1, m), 0);
    double add = -1;
    // Index 0 has no main point before it, so the result is 0 whatever the coordinates, and the 40
    // stored at the first point is not used.
    EXPECT_EQ(AddDistOfPoint(route, 0, 5, 5, &add), 0);
    EXPECT_EQ(add, 0);
    // The distance is measured from the main point before the index: 40 at point 1 plus the
    // straight of 100 to (0,100).
    EXPECT_EQ(AddDistOfPoint(route, 1, 0, 100, &add), 0);
    EXPECT_NEAR(add, 140, 1e-12);
    // From (0,100) to (2,100) the chord is 2; on radius 2 that spans 2 * asin(1/2) = 60 degrees,
    // an arc of 2 * pi / 3.
    EXPECT_EQ(AddDistOfPoint(route, 2, 2, 100, &add), 0) << "the arc R 2 from point 2";
    EXPECT_NEAR(add, 140 + 2 * M_PI / 3, 1e-12);
    // With two main points stored there is none before index 5 to measure from.
    EXPECT_EQ(AddDistOfPoint(route, 5, 0, 0, &add), -1);

    int32_t station = 0;
    double plus = 0;
    // 245.5 = 12 * 20 + 5.5.
    ASSERT_EQ(AddDistToStation(route, 245.5, &station, &plus), 0);
    EXPECT_EQ(station, 12);
    EXPECT_NEAR(plus, 5.5, 1e-12);
    // A station before zero counts backwards while its rest still counts forwards: -1 * 20 + 15 =
    // -5.
    ASSERT_EQ(StationToAddDist(route, -1, 15, &add), 0);
    EXPECT_EQ(add, -5);
}

} // namespace
} // namespace olza::routecalc
