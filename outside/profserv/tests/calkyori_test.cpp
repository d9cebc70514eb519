/*
 * Checks the distance call against geometry that can be worked out independently, then against
 * input it must refuse. The accepted cases cover a shared direction, a right angle, angles with
 * minutes, slanted sights and a pair lying on either side of the zero direction. The refused ones
 * place each bad sighting second and then first, and watch both the return value and the output
 * variable.
 */
#include "outside/profserv/profserv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Sighting {
    double ha, va, sd;
};

// Distances worked by hand: h = SD·sin z, then the law of cosines on the two h and ΔHA.
TEST(ProfservCalKyori, HorizontalDistanceBetweenTwoSightings) {
    struct Case {
        Sighting a, b;
        double dist;
    } cases[] = {
        {{30.0, 90.0, 10.0}, {30.0, 90.0, 22.5}, 12.5},               // one line of sight
        {{0.0, 90.0, 10.0}, {90.0, 90.0, 10.0}, 14.142135623730951},  // right angle, √200
        {{10.3, 90.0, 3.0}, {100.3, 90.0, 4.0}, 5.0},                 // 10°30' and 100°30'
        {{0.0, 60.0, 20.0}, {180.0, 90.0, 5.0}, 22.320508075688775},  // 20·sin 60° + 5
        {{45.0, 90.3, 100.0}, {45.0, 90.0, 0.0}, 99.996192306417128}, // z 90°30'
        {{359.5959, 90.0, 7.0}, {0.0, 90.0, 7.0}, 7.0 * 2 * std::sin(0.5 / 3600 * M_PI / 180)},
    };
    for (const Case& c : cases) {
        // No distance can be -1, so an output left unwritten fails the comparison.
        double d = -1.0;
        ASSERT_EQ(Jdn_CalKyori(c.a.ha, c.a.va, c.a.sd, c.b.ha, c.b.va, c.b.sd, &d), 0) << c.dist;
        EXPECT_NEAR(d, c.dist, 1e-9);
    }
}

TEST(ProfservCalKyori, MissingOrUnusableValuesAreRefusedAndLeaveTheDistance) {
    const double none = 999999999.0;
    const Sighting ok{0.0, 90.0, 10.0};
    const Sighting bad[] = {{none, 90.0, 10.0}, {0.0, 999999998.0, 10.0}, {0.0, 90.0, none},
                            {0.0, 90.0, -1.0},  {NAN, 90.0, 10.0},        {0.0, 90.0, INFINITY}};
    for (const Sighting& b : bad) {
        // One marker value serves both calls, so a write by either of them shows.
        double d = 42.0;
        EXPECT_NE(Jdn_CalKyori(ok.ha, ok.va, ok.sd, b.ha, b.va, b.sd, &d), 0);
        EXPECT_NE(Jdn_CalKyori(b.ha, b.va, b.sd, ok.ha, ok.va, ok.sd, &d), 0);
        EXPECT_EQ(d, 42.0);
    }
    EXPECT_NE(Jdn_CalKyori(0, 90, 1, 0, 90, 2, nullptr), 0);
}

} // namespace
