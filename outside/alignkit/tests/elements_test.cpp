// The one-sided element operations and ElementLength against the tests' own integration of the
// curvature: straights, arcs both ways, clothoids entering, leaving and between two radii.

#include "outside/alignkit/alignkit.h"
#include "outside/alignkit/tests/integrator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using alignkit_test::integrate;
using alignkit_test::k_of;
using alignkit_test::kTenthSecond;
using alignkit_test::State;

struct ElementCase {
    const char* name;
    int kind; // 0 straight, 1 arc, 2 clothoid
    double r1, lengthOrA, r2;
    double length; // expected length
};

// Start: (1000, 2000), direction 30°, added distance 150.
const ElementCase kElements[] = {
    {"straight 80", 0, 0, 80, 0, 80},
    {"arc R 120 right, 90 m", 1, 120, 90, 0, 90},
    {"arc R -120 left, 90 m", 1, -120, 90, 0, 90},
    {"arc R 2, 2π/3", 1, 2, 2 * M_PI / 3, 0, 2 * M_PI / 3},
    {"clothoid entering R ∞ -> 100, A 50", 2, 0, 50, 100, 25},
    {"clothoid entering left R ∞ -> -100, A 50", 2, 0, 50, -100, 25},
    {"clothoid leaving R 100 -> ∞, A 50", 2, 100, 50, 0, 25},
    {"clothoid between R 100 -> 200, A 80", 2, 100, 80, 200, 80.0 * 80.0 * 0.005},
    {"clothoid between R 300 -> 80, A 120", 2, 300, 120, 80, 120.0 * 120.0 * std::fabs(1 / 80.0 - 1 / 300.0)},
    {"clothoid between left R -250 -> -60, A 90", 2, -250, 90, -60,
     8100.0 * std::fabs(-1 / 60.0 + 1 / 250.0)},
    {"clothoid through the inflection R 150 -> -150, A 70", 2, 150, 70, -150, 4900.0 * 2 / 150.0},
    {"long spiral R ∞ -> 30, A 60 (60° turned)", 2, 0, 60, 30, 120},
};

TEST(Elements, EndPointDirectionAndAddedDistanceMatchTheIntegratedCurvature) {
    Cal_Server server;
    Kata_Server kata(&server);
    const double x0 = 1000, y0 = 2000, dir0 = M_PI / 6, add0 = 150;
    for (const ElementCase& c : kElements) {
        SCOPED_TRACE(c.name);
        double x = 0, y = 0, dir = 0, add = 0;
        State expect;
        if (c.kind == 0) {
            ASSERT_EQ(kata.CompSen(x0, y0, c.lengthOrA, dir0, add0, x, y, dir, add), 0);
            expect = integrate({x0, y0, dir0}, 0, 0, c.length);
        } else if (c.kind == 1) {
            Enko_Yoso arc{};
            ASSERT_EQ(kata.CompEnko(x0, y0, c.r1, c.lengthOrA, dir0, add0, x, y, dir, add, &arc), 0);
            expect = integrate({x0, y0, dir0}, k_of(c.r1), k_of(c.r1), c.length);
            // The centre is as far from both ends as the radius.
            EXPECT_NEAR(std::hypot(arc.centerX - x0, arc.centerY - y0), std::fabs(c.r1), 1e-9);
            EXPECT_NEAR(std::hypot(arc.centerX - x, arc.centerY - y), std::fabs(c.r1), 1e-9);
        } else {
            int status = -9;
            Crs_Yoso crs{};
            ASSERT_EQ(kata.CompCrs(x0, y0, c.r1, c.lengthOrA, c.r2, dir0, add0, x, y, dir, add, status, &crs),
                      0);
            EXPECT_EQ(status, 0);
            EXPECT_NEAR(crs.length, c.length, 1e-9);
            expect = integrate({x0, y0, dir0}, k_of(c.r1), k_of(c.r2), c.length);
        }
        EXPECT_NEAR(x, expect.x, 1e-7);
        EXPECT_NEAR(y, expect.y, 1e-7);
        EXPECT_NEAR(dir, expect.dir, kTenthSecond);
        EXPECT_NEAR(add, add0 + c.length, 1e-7);
    }
}

TEST(Elements, TheSeriesOfTheEnteringClothoidHasItsTextbookValues) {
    // A 50, L 25 from a straight along +X: x = L - L⁵/(40A⁴) + L⁹/(3456A⁸) - …,
    // y = L³/(6A²) - L⁷/(336A⁶) + L¹¹/(42240A¹⁰) - …
    Cal_Server server;
    Kata_Server kata(&server);
    double x = 0, y = 0, dir = 0, add = 0;
    int status = 0;
    ASSERT_EQ(kata.CompCrs(0, 0, 0, 50, 100, 0, 0, x, y, dir, add, status, nullptr), 0);
    const double L = 25, A = 50;
    EXPECT_NEAR(x,
                L - std::pow(L, 5) / (40 * std::pow(A, 4)) + std::pow(L, 9) / (3456 * std::pow(A, 8)) -
                    std::pow(L, 13) / (599040 * std::pow(A, 12)),
                1e-10);
    EXPECT_NEAR(y,
                std::pow(L, 3) / (6 * A * A) - std::pow(L, 7) / (336 * std::pow(A, 6)) +
                    std::pow(L, 11) / (42240 * std::pow(A, 10)) -
                    std::pow(L, 15) / (9676800 * std::pow(A, 14)),
                1e-10);
    EXPECT_NEAR(dir, L / (2 * 100), 1e-12);
}

TEST(Elements, UnusableValuesAreRefusedAndTheRunningPositionStays) {
    Cal_Server server;
    Kata_Server kata(&server);
    struct Case {
        const char* name;
        int kind;
        double r1, lengthOrA, r2;
    };
    const Case cases[] = {
        {"negative straight", 0, 0, -5, 0},
        {"arc without radius", 1, 0, 10, 0},
        {"arc of NaN length", 1, 50, NAN, 0},
        {"clothoid A 0", 2, 0, 0, 100},
        {"clothoid with equal radii", 2, 100, 50, 100},
        {"clothoid to a radius of 1e-6", 2, 0, 50, 1e-6},
        {"arc turning 10,000 rad", 1, 1, 10000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double x = 1, y = 1, dir = 1, add = 1;
        int result = 0;
        if (c.kind == 0)
            result = kata.CompSen(5, 6, c.lengthOrA, 0.5, 7, x, y, dir, add);
        else if (c.kind == 1)
            result = kata.CompEnko(5, 6, c.r1, c.lengthOrA, 0.5, 7, x, y, dir, add, nullptr);
        else {
            int status = 0;
            result = kata.CompCrs(5, 6, c.r1, c.lengthOrA, c.r2, 0.5, 7, x, y, dir, add, status, nullptr);
            EXPECT_EQ(status, result);
        }
        EXPECT_EQ(result, kAlignBadInput);
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, 6);
        EXPECT_EQ(dir, 0.5);
        EXPECT_EQ(add, 7);
    }
}

// ElementLength from the start point and a point on, or beside, the element. Points on the
// element come from the integration; a point beside it is the on-element point turned about the
// start, which keeps its distance from the start.
TEST(Elements, ElementLengthOfAPointOnAndBesideEachKind) {
    Cal_Server server;
    EXPECT_NEAR(server.ElementLength(0, 0, 2, 0, 2, 2, 0, 0), 2 * M_PI / 3, 1e-12)
        << "arc R 2 over (0,0)-(2,0)";
    struct Case {
        const char* name;
        int code;
        double r1, A, r2, length;
    };
    const Case cases[] = {
        {"straight", 1, 0, 0, 0, 73.25},
        {"arc right", 2, 150, 0, 150, 120},
        {"arc left", 2, -150, 0, -150, 120},
        {"clothoid entering", 3, 0, 50, 100, 25},
        {"clothoid leaving", 3, 100, 50, 0, 25},
        {"clothoid between radii", 3, 100, 80, 200, 32},
        {"clothoid partly along", 3, 0, 60, 150, 11.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double k0 = k_of(c.r1), k1 = k_of(c.r2);
        if (c.code == 3) {
            // The curvature at the given length along the full element.
            const double full = c.A * c.A * std::fabs(k1 - k0);
            k1 = k0 + (k1 - k0) * c.length / full;
        }
        const State on = integrate({10, 20, 1.0}, k0, k1, c.length);
        EXPECT_NEAR(server.ElementLength(10, 20, on.x, on.y, c.code, c.r1, c.A, c.r2), c.length, 1e-7);
        // Beside: turned by 40° about the start.
        const double dx = on.x - 10, dy = on.y - 20, t = 40 * M_PI / 180;
        const double bx = 10 + dx * std::cos(t) - dy * std::sin(t),
                     by = 20 + dx * std::sin(t) + dy * std::cos(t);
        EXPECT_NEAR(server.ElementLength(10, 20, bx, by, c.code, c.r1, c.A, c.r2), c.length, 1e-7);
    }
    EXPECT_NEAR(server.ElementLength(0, 0, 10, 0, 2, 2, 0, 0), 2 * M_PI, 1e-12)
        << "beyond the diameter: half";
    EXPECT_EQ(server.ElementLength(0, 0, 1, 1, 4, 0, 0, 0), -1) << "unknown element code";
    EXPECT_EQ(server.ElementLength(0, 0, NAN, 1, 1, 0, 0, 0), -1);
    // A point far beyond a short, tight spiral (found by the fuzzer: the search ran off to an
    // infinite length): an answer within the spiral's reach, never NaN.
    const double far = server.ElementLength(10, 20, 25, 0.3, 3, 100, 2.000072479248047, 0);
    EXPECT_TRUE(far == -1 || (std::isfinite(far) && far >= 0)) << far;
}

} // namespace
