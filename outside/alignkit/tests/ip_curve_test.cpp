// CompIpCurve: where the main points of an IP lie, checked by walking the elements the records
// describe with the tests' own integration; the counts per curve kind; refusals; point names.

#include "outside/alignkit/alignkit.h"
#include "outside/alignkit/tests/integrator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace {

using alignkit_test::integrate;
using alignkit_test::k_of;
using alignkit_test::kTenthSecond;
using alignkit_test::State;

// Lays single curves with Cal_Server::CompIpCurve and compares them with geometry the tests work
// out for themselves. Lay packs the inputs of one call and returns its outputs together in a
// Curve, so a test can look at points, records and the moved curve start side by side. Offset and
// Along then place a point relative to a straight, and integrate walks from point to point using
// the radii and added distances in the records. The last test needs no geometry and covers only
// how point names are built.
struct Xy {
    double x, y;
};

// start and add carry the call's input in and its result out, so after a refusal they must still
// hold what Lay put there. Point i has its coordinates in xy[2 * i] and xy[2 * i + 1], and its
// record in points[i]; the two arrays have room for six points.
struct Curve {
    int result = 0;
    int16_t count = 0;
    std::array<double, 12> xy{};
    std::array<AlignCurvePoint, 6> points{};
    double start[2] = {0, 0};
    double add = 0;
};

// curveStart is where the route has got to, while prev only gives the direction into the IP; they
// differ when an earlier curve has used up part of the straight. The radius r is passed positive
// for either turning side; the sign appears only in the records that come back.
Curve Lay(Cal_Server& server, Xy curveStart, double add, Xy prev, Xy ip, Xy next, double a1, double r,
          double a2) {
    Curve c;
    c.start[0] = curveStart.x;
    c.start[1] = curveStart.y;
    c.add = add;
    AlignIpElement element{};
    element.x = ip.x;
    element.y = ip.y;
    element.a1 = a1;
    element.r = r;
    element.a2 = a2;
    const uint8_t zero16[16] = {};
    const double p[2] = {prev.x, prev.y}, i[2] = {ip.x, ip.y}, n[2] = {next.x, next.y};
    c.result = server.CompIpCurve(0, c.start, &c.add, p, i, n, zero16, &element, c.xy.data(), c.points.data(),
                                  &c.count);
    return c;
}

// Signed distance of q from the line a -> b (positive right).
double Offset(Xy a, Xy b, double qx, double qy) {
    // The cross product of a -> q with a -> b, divided by the length of a -> b, leaves a distance
    // in metres. The points a and b must differ, or the division is by zero.
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    return ((qx - a.x) * (-dy) + (qy - a.y) * dx) / -l;
}

// Position along a -> b of q.
double Along(Xy a, Xy b, double qx, double qy) {
    // A dot product over the line's length: from (0, 0) to (0, 5000), a point at (3, 4900) gives
    // 4900. The result is negative behind a and exceeds the line's length beyond b, which the
    // range checks rely on.
    const double dx = b.x - a.x, dy = b.y - a.y;
    return ((qx - a.x) * dx + (qy - a.y) * dy) / std::hypot(dx, dy);
}

TEST(IpCurve, SymmetricAndUnsymmetricCurvesFitTheirTangentsForEveryDeflection) {
    Cal_Server server;
    const Xy prev{0, 0}, ip{0, 5000};
    struct Kind {
        const char* name;
        double a1, r, a2;
        int count;
    };
    const Kind kinds[] = {{"A 60 R 150 A 60", 60, 150, 60, 4},   {"A1 60 R 150 A2 80", 60, 150, 80, 4},
                          {"A1 80 R 150 A2 60", 80, 150, 60, 4}, {"R 150", 0, 150, 0, 2},
                          {"A1 60 R 150", 60, 150, 0, 3},        {"R 150 A2 80", 0, 150, 80, 3}};
    for (const Kind& kind : kinds) {
        for (int degrees = 20; degrees <= 170; degrees += 10) {
            for (int side : {1, -1}) {
                // Positive IA increases the direction angle and goes with positive radii in the
                // records; negative IA goes with negative ones.
                const double ia = side * degrees * M_PI / 180;
                // The outgoing straight leaves the IP at the incoming direction (π/2) + IA.
                const Xy next{ip.x + 5000 * std::cos(M_PI / 2 + ia), ip.y + 5000 * std::sin(M_PI / 2 + ia)};
                SCOPED_TRACE(std::string(kind.name) + ", IA " + std::to_string(side * degrees));
                const Curve c = Lay(server, prev, 100, prev, ip, next, kind.a1, kind.r, kind.a2);
                ASSERT_EQ(c.result, 0);
                ASSERT_EQ(c.count, kind.count);
                // First point on BP-IP, last on IP-next.
                EXPECT_NEAR(Offset(prev, ip, c.xy[0], c.xy[1]), 0, 1e-9);
                const double t1 = Along(prev, ip, c.xy[0], c.xy[1]);
                EXPECT_GE(t1, 0);
                EXPECT_LE(t1, 5000);
                EXPECT_NEAR(c.points[0].addDist, 100 + t1, 1e-9);
                const int last = c.count - 1;
                EXPECT_NEAR(Offset(ip, next, c.xy[2 * last], c.xy[2 * last + 1]), 0, 1e-7);
                EXPECT_GT(Along(ip, next, c.xy[2 * last], c.xy[2 * last + 1]), 0);
                // Walk the elements the records describe: each must arrive at the next point with
                // its direction and curvature, and the last at the outgoing direction.
                State s{c.xy[0], c.xy[1], M_PI / 2};
                // The incoming straight has curvature 0. From here on this holds the curvature at
                // the end of the element last walked.
                double k_before = 0;
                for (int i = 0; i < last; ++i) {
                    const AlignCurvePoint& p = c.points[static_cast<size_t>(i)];
                    const double len = c.points[static_cast<size_t>(i + 1)].addDist - p.addDist;
                    // Only the joints between a clothoid and its neighbour must be free of a jump.
                    // At BC and EC a straight meets the arc directly, so the curvature changes
                    // there from 0 to 1/150 or back.
                    if (p.typeCode == kAlignKE1 || p.typeCode == kAlignKE2 || p.typeCode == kAlignKE) {
                        EXPECT_NEAR(k_of(p.startRadius), k_before, 1e-12) << "curvature jumps at KE " << i;
                    }
                    if (p.paramA > 0) {
                        // Only clothoids carry a parameter A. With A 60 between a straight and R
                        // 150 the length is 3600 / 150 = 24 m.
                        EXPECT_NEAR(len,
                                    p.paramA * p.paramA * std::fabs(k_of(p.endRadius) - k_of(p.startRadius)),
                                    1e-9);
                    }
                    // Radii turn the way the route turns.
                    EXPECT_GE(side * (p.startRadius + p.endRadius), 0);
                    // The state is carried on from element to element instead of restarting at
                    // each laid point, so an error in an early element also shows at the points
                    // after it.
                    s = integrate(s, k_of(p.startRadius), k_of(p.endRadius), len, 0.01);
                    EXPECT_NEAR(s.x, c.xy[2 * (i + 1)], 1e-7) << "point " << i + 1;
                    EXPECT_NEAR(s.y, c.xy[2 * (i + 1) + 1], 1e-7) << "point " << i + 1;
                    k_before = k_of(p.endRadius);
                }
                // integrate adds up the direction without wrapping it at 2π, so it can be compared
                // directly with the sum of the incoming direction and IA.
                EXPECT_NEAR(s.dir, M_PI / 2 + ia, kTenthSecond);
                // A leaving clothoid must run out to a straight. A curve that ends in EC still has
                // the arc's curvature here, so it is left out.
                if (c.points[static_cast<size_t>(last)].typeCode == kAlignKA2) {
                    EXPECT_EQ(k_before, 0);
                }
                const AlignCurvePoint& end = c.points[static_cast<size_t>(last)];
                // The last point starts no element of this curve, hence its radii and A are zero.
                EXPECT_EQ(end.startRadius, 0);
                EXPECT_EQ(end.paramA, 0);
                EXPECT_EQ(end.endRadius, 0);
                // The server moves on to the last point.
                EXPECT_EQ(c.start[0], c.xy[2 * last]);
                EXPECT_EQ(c.start[1], c.xy[2 * last + 1]);
                EXPECT_EQ(c.add, end.addDist);
            }
        }
    }
}

// The route bends by 45° here, 0.785 rad, while the longest pair of transitions turns only 18 /
// 400 + 32 / 400 = 0.125 rad. So an arc is left between them, and KE1 and KE2 stay separate
// points.
TEST(IpCurve, PointCodesFollowTheElementsTheyJoin) {
    Cal_Server server;
    const Xy prev{0, 0}, ip{0, 500}, next{400, 900};
    struct Case {
        double a1, r, a2;
        std::array<int16_t, 4> codes;
    };
    const Case cases[] = {
        {0, 0, 0, {kAlignIP}},
        {0, 200, 0, {kAlignBC, kAlignEC}},
        {60, 200, 80, {kAlignKA1, kAlignKE1, kAlignKE2, kAlignKA2}},
        {60, 200, 0, {kAlignKA1, kAlignKE1, kAlignEC}},
        {0, 200, 80, {kAlignBC, kAlignKE2, kAlignKA2}},
    };
    for (const Case& c : cases) {
        const Curve laid = Lay(server, prev, 0, prev, ip, next, c.a1, c.r, c.a2);
        ASSERT_EQ(laid.result, 0);
        for (int i = 0; i < laid.count; ++i)
            EXPECT_EQ(laid.points[static_cast<size_t>(i)].typeCode, c.codes[static_cast<size_t>(i)])
                << "A1 " << c.a1 << " R " << c.r << " A2 " << c.a2 << " point " << i;
    }
    // A plain bend is the IP itself, its added distance counted from the curve start.
    const Curve bend = Lay(server, {0, 100}, 100, prev, ip, next, 0, 0, 0);
    // The curve start is 100 m along the straight with added distance 100, and the IP is 400 m
    // further, which makes 500. Measuring from prev instead would give 600.
    ASSERT_EQ(bend.count, 1);
    EXPECT_EQ(bend.xy[0], 0);
    EXPECT_EQ(bend.xy[1], 500);
    EXPECT_NEAR(bend.points[0].addDist, 500, 1e-12);
}

TEST(IpCurve, ClothoidsWhoseAnglesAddUpToTheDeflectionMeetInOnePoint) {
    // τ = A²/(2R²) = 0.5 rad each, so IA = 1 rad leaves no arc.
    Cal_Server server;
    const double ia = 1.0;
    // The direction of the outgoing straight is recovered from rounded coordinates, so the arc
    // left over may be a tiny amount instead of exactly 0. It must still be dropped, with a single
    // KE in place of KE1 and KE2.
    const Curve c = Lay(server, {0, 0}, 0, {0, 0}, {1000, 0}, {1000 + 500 * std::cos(ia), 500 * std::sin(ia)},
                        100, 100, 100);
    ASSERT_EQ(c.result, 0);
    ASSERT_EQ(c.count, 3);
    EXPECT_EQ(c.points[0].typeCode, kAlignKA1);
    EXPECT_EQ(c.points[1].typeCode, kAlignKE);
    EXPECT_EQ(c.points[2].typeCode, kAlignKA2);
}

TEST(IpCurve, ACurveThatDoesNotFitIsRefusedAndNothingMoves) {
    Cal_Server server;
    struct Case {
        const char* name;
        Xy start, prev, ip, next;
        double a1, r, a2;
        int result;
    };
    // A right angle makes the tangent equal to the radius: R 500 needs 500 m where only 100 m or
    // 50 m exist, and R 50 would begin at x = 50, behind the curve start at 80. The transitions of
    // A 100, R 100 turn 1 rad against a deflection of about 0.1 rad. Geometry that cannot be laid
    // gives kAlignNoFit; values unusable in themselves give kAlignBadInput.
    const Case cases[] = {
        {"tangent longer than the straight in",
         {0, 0},
         {0, 0},
         {100, 0},
         {100, 1000},
         0,
         500,
         0,
         kAlignNoFit},
        {"runs back over the previous curve", {80, 0}, {0, 0}, {100, 0}, {100, 1000}, 0, 50, 0, kAlignNoFit},
        {"tangent longer than the straight out",
         {0, 0},
         {0, 0},
         {1000, 0},
         {1000, 50},
         0,
         500,
         0,
         kAlignNoFit},
        {"transitions turn more than the deflection",
         {0, 0},
         {0, 0},
         {1000, 0},
         {2000, 100},
         100,
         100,
         100,
         kAlignNoFit},
        {"the route turns back", {0, 0}, {0, 0}, {1000, 0}, {0, 0}, 0, 100, 0, kAlignNoFit},
        {"IP on its previous point", {0, 0}, {0, 0}, {0, 0}, {100, 0}, 0, 0, 0, kAlignNoFit},
        {"transitions on a straight", {0, 0}, {0, 0}, {1000, 0}, {2000, 0}, 50, 100, 50, kAlignNoFit},
        {"transition without an arc", {0, 0}, {0, 0}, {1000, 0}, {1000, 1000}, 50, 0, 0, kAlignBadInput},
        {"NaN radius", {0, 0}, {0, 0}, {1000, 0}, {1000, 1000}, 0, NAN, 0, kAlignBadInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The added distance goes in as 7, not 0, so resetting it would be noticed as well as
        // advancing it.
        const Curve laid = Lay(server, c.start, 7, c.prev, c.ip, c.next, c.a1, c.r, c.a2);
        EXPECT_EQ(laid.result, c.result);
        EXPECT_EQ(laid.count, 0);
        EXPECT_EQ(laid.start[0], c.start.x);
        EXPECT_EQ(laid.start[1], c.start.y);
        EXPECT_EQ(laid.add, 7);
    }
    // An arc without deflection is the IP itself.
    const Curve straight_on = Lay(server, {0, 0}, 0, {0, 0}, {1000, 0}, {2000, 0}, 0, 300, 0);
    // With no deflection the tangent is 300 · tan 0 = 0, so BC and EC would coincide; one IP point
    // stands for both. Transitions on the same straight are refused above because they need an
    // angle to turn through.
    EXPECT_EQ(straight_on.result, 0);
    EXPECT_EQ(straight_on.count, 1);
    EXPECT_EQ(straight_on.points[0].typeCode, kAlignIP);
}

TEST(IpCurve, MakePointNameJoinsTheCodeAndTheIpNumber) {
    Cal_Server server;
    struct Case {
        int16_t code;
        const char16_t* ip;
        const char16_t* name;
        int result;
    };
    // A leading "IP" goes when a number follows it, and trailing blanks go too; other names stay
    // whole. The long name is cut at 15 characters, "KA1-" plus 11, which leaves the sixteenth
    // place for the terminator. Without an IP name the hyphen is left out as well.
    const Case cases[] = {
        {kAlignBP, u"", u"BP", 0},
        {kAlignKA1, u"IP3", u"KA1-3", 0},
        {kAlignKE1, u"IP3", u"KE1-3", 0},
        {kAlignKE2, u"IP12  ", u"KE2-12", 0},
        {kAlignKA2, u"IP3", u"KA2-3", 0},
        {kAlignBC, u"IP7", u"BC-7", 0},
        {kAlignEC, u"IP7", u"EC-7", 0},
        {kAlignEP, u"", u"EP", 0},
        {kAlignIP, u"IP7", u"IP-7", 0},
        {kAlignKE, u"IP7", u"KE-7", 0},
        {kAlignBC, u"交点", u"BC-交点", 0},
        {kAlignBC, nullptr, u"BC", 0},
        {kAlignKA1, u"IPABCDEFGHIJKLMNOP", u"KA1-IPABCDEFGHI", 0},
        {0, u"IP1", u"", kAlignBadInput},
        {11, u"IP1", u"", kAlignBadInput},
    };
    for (const Case& c : cases) {
        WCHAR out[16];
        // The filler makes a missing terminator visible: the comparison reads up to the first
        // zero, so leftover # characters would become part of the name. A refused code must
        // therefore still write an empty string.
        std::fill(std::begin(out), std::end(out), u'#');
        EXPECT_EQ(server.MakePointName(c.code, c.ip, out), c.result);
        EXPECT_EQ(std::u16string(out), std::u16string(c.name)) << "code " << c.code;
    }
}

} // namespace
