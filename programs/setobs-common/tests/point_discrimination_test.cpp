// The discrimination of a face-right reading among a station's face-left readings, on tables made
// by hand: the tolerances and their maximum, two vertical fits, points already read in face right,
// horizontal fits only, both vertical zeros, the turn of the horizontal circle, the limits.

#include "programs/setobs-common/point_discrimination.h"

#include "outside/mathkit/mathkit.h"

#include <gtest/gtest.h>

#include <vector>

namespace olza::setobs {
namespace {

// Checks how a face-right reading is paired with the face-left readings of a station. TableOf
// builds an observation table from Rows, Conditions puts stored tolerances in seconds through
// DiscriminationTolerance, and the tests hand both to Discriminate together with the reading.
// Expected results are row positions counted from 0, not point numbers, so inserting or reordering
// rows in a case changes them.
struct Row {
    int kind, face, point;
    double ha, va; // ddd.mmss
};

ObservationTable TableOf(const std::vector<Row>& rows) {
    ObservationTable t;
    for (const Row& r : rows) {
        ObservationEntry& e = t.entries[t.count++];
        e.kind = r.kind;
        // Face 0 is left and 1 is right; the set index carries it.
        e.setIndex = static_cast<uint8_t>(r.face);
        e.point = r.point;
        e.ha = r.ha;
        e.va = r.va;
        // Converted in place, so the entries no longer hold ddd.mmss, whereas the face-right
        // reading of a Case goes to Discriminate unconverted.
        Calc_dmsrad(&e.ha);
        Calc_dmsrad(&e.va);
    }
    return t;
}

// Mode 0 pairs vertical angles that add up to 360° (280 with 80). Mode 1 pairs those adding up to
// 180° or 540° (100 with 80, 200 with 340).
DiscriminationConditions Conditions(int mode, int h, int v) {
    return {mode, DiscriminationTolerance(h), DiscriminationTolerance(v)};
}

// Values from 1 to 480 are kept; 0, a negative value or one above 480 gives 480.
TEST(SetObsDiscrimination, StoredTolerances) {
    for (auto [stored, used] :
         std::vector<std::pair<int, int>>{{0, 480}, {1, 1}, {30, 30}, {480, 480}, {481, 480}, {-1, 480}})
        EXPECT_EQ(DiscriminationTolerance(stored), used) << stored;
}

struct Case {
    const char* name;
    std::vector<Row> rows;
    DiscriminationConditions conditions;
    double ha, va; // the face-right reading
    bool found;
    // Row index of the chosen reading, -1 when nothing is found.
    int chosen;
    // Row indexes in table order. Rows that fit only horizontally appear here only when no row
    // fits vertically as well.
    std::vector<int> matches;
};

TEST(SetObsDiscrimination, Cases) {
    // In the case with two vertical fits, 190.0001 less 180° is 10.0001, one second from both
    // sighted rows. 360° less 280° is 80°, which leaves 3 seconds to row 1 and 5 to row 2, so both
    // are listed and row 1 is chosen.
    const std::vector<Case> cases = {
        {"AutoH 0 acts as 480 seconds: 479 in",
         {{2, 0, 7, 10.0, 80.0}},
         Conditions(0, 0, 0),
         190.0759,
         280.0,
         true,
         0,
         {0}},
        {"AutoH 0 acts as 480 seconds: 481 out",
         {{2, 0, 7, 10.0, 80.0}},
         Conditions(0, 0, 0),
         190.0801,
         280.0,
         false,
         -1,
         {}},
        {"the tolerance is the stored one",
         {{2, 0, 7, 10.0, 80.0}},
         Conditions(0, 30, 30),
         190.0031,
         280.0,
         false,
         -1,
         {}},
        {"two vertical fits, 3 and 5 seconds: both listed, the nearer chosen",
         {{1, 0, 1, 0.0, 90.0}, {2, 0, 7, 10.0, 80.0003}, {2, 0, 8, 10.0002, 80.0005}},
         Conditions(0, 30, 30),
         190.0001,
         280.0,
         true,
         1,
         {1, 2}},
        {"equal vertical differences: the later wins",
         {{2, 0, 7, 10.0, 80.0003}, {2, 0, 8, 10.0, 79.5957}},
         Conditions(0, 30, 30),
         190.0,
         280.0,
         true,
         1,
         {0, 1}},
        {"a point read in face right is not offered",
         {{2, 0, 7, 10.0, 80.0}, {2, 1, 7, 190.0, 280.0}, {2, 0, 8, 10.0001, 80.0002}},
         Conditions(0, 30, 30),
         190.0,
         280.0,
         true,
         2,
         {2}},
        {"only a point read in face right: nothing",
         {{2, 0, 7, 10.0, 80.0}, {2, 1, 7, 190.0, 280.0}},
         Conditions(0, 30, 30),
         190.0,
         280.0,
         false,
         -1,
         {}},
        {"no vertical fit: every horizontal fit listed, the last chosen",
         {{2, 0, 7, 10.0, 70.0}, {2, 0, 8, 10.0002, 60.0}, {2, 0, 9, 50.0, 80.0}},
         Conditions(0, 30, 30),
         190.0,
         280.0,
         true,
         1,
         {0, 1}},
        {"the backsight is a candidate; inserted and empty entries are not",
         {{3, 0, 5, 0.0, 90.0}, {4, 0, 6, 0.0, 90.0}, {1, 0, 2, 0.0, 90.0}},
         Conditions(0, 30, 30),
         180.0,
         270.0,
         true,
         2,
         {2}},
        {"across the turn of the horizontal circle",
         {{2, 0, 7, 359.5958, 80.0}},
         Conditions(0, 30, 30),
         180.0001,
         280.0,
         true,
         0,
         {0}},
        {"a face-left reading is not discriminated",
         {{2, 0, 7, 10.0, 80.0}},
         Conditions(0, 30, 30),
         10.0,
         80.0,
         false,
         -1,
         {}},
        {"zenith zero: 270 with 90",
         {{2, 0, 7, 10.0, 90.0}},
         Conditions(0, 30, 30),
         190.0,
         270.0,
         true,
         0,
         {0}},
        {"horizon zero: 100 with 80",
         {{2, 0, 7, 10.0, 80.0}},
         Conditions(1, 30, 30),
         190.0,
         100.0,
         true,
         0,
         {0}},
        {"horizon zero: 200 with 340",
         {{2, 0, 7, 10.0, 340.0}},
         Conditions(1, 30, 30),
         190.0,
         200.0,
         true,
         0,
         {0}},
        {"horizon zero: 200 is not compared with 160",
         {{2, 0, 7, 10.0, 160.0}, {2, 0, 8, 10.0001, 340.0}},
         Conditions(1, 30, 30),
         190.0,
         200.0,
         true,
         1,
         {1}},
    };
    for (const Case& c : cases) {
        const Discrimination d = Discriminate(TableOf(c.rows), c.conditions, c.ha, c.va);
        EXPECT_EQ(d.found, c.found) << c.name;
        EXPECT_EQ(d.chosen, c.chosen) << c.name;
        EXPECT_EQ(d.matches, c.matches) << c.name;
        // Follows from the listed matches, so it is derived here instead of being a field of Case.
        EXPECT_EQ(d.moreThanOne, c.matches.size() > 1) << c.name;
    }
}

// 120 face-left points on one bearing: 100 candidates are held, each further one taking the
// hundredth place, and 99 are listed.
TEST(SetObsDiscrimination, HeldCandidatesAndListedMatchesAreBounded) {
    // Every row fits horizontally, but 70° is far from the 80° that 280° calls for, so the rule
    // for horizontal fits alone applies and the last held candidate is chosen.
    std::vector<Row> rows;
    for (int p = 1; p <= 120; ++p)
        rows.push_back({2, 0, p, 10.0, 70.0});
    const Discrimination d = Discriminate(TableOf(rows), Conditions(0, 30, 30), 190.0, 280.0);
    ASSERT_TRUE(d.found);
    // Point 120, the last to take the hundredth place. It lies beyond the listed rows 0 to 98, so
    // the chosen row need not be among the matches.
    EXPECT_EQ(d.chosen, 119);
    ASSERT_EQ(d.matches.size(), 99u);
    EXPECT_EQ(d.matches.front(), 0);
    EXPECT_EQ(d.matches.back(), 98);
}

} // namespace
} // namespace olza::setobs
