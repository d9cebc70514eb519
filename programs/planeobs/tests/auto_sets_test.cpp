// The automatic run's choices on hand-made stations: the order of targets through three sets,
// the turning angles worked out in degrees here, and the counts of what is left.

#include "programs/planeobs/auto_sets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace olza::planeobs {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

ObsEntry Entry(int kind, int type, int step, int no, double haDeg, double vaDeg) {
    ObsEntry e;
    e.kind = kind;
    e.type = type;
    e.faceStep = step;
    e.pointNo = no;
    e.ha = haDeg * kDeg;
    e.va = vaDeg * kDeg;
    return e;
}

// Backsight 2 and targets 3, 4, 5 of 多角点 (three sets) and 6 of 境界点 (one set), 1r observed.
StationContext Station() {
    StationContext c;
    c.conditions.types[0] = {3, 1, 2};
    c.conditions.types[1] = {1, 0, 1};
    c.entries = {Entry(kKindBacksight, 0, 0, 2, 10, 90), Entry(kKindTarget, 0, 0, 3, 40, 90),
                 Entry(kKindTarget, 1, 0, 6, 70, 90), Entry(kKindTarget, 0, 0, 4, 100, 90),
                 Entry(kKindTarget, 0, 0, 5, 130, 90)};
    return c;
}

// Runs a set as the instrument would, storing each chosen face; "2L" etc. then the point.
std::string RunSet(StationContext& c, int currentSet) {
    static const char* const kFaces[6] = {"1r", "1L", "2L", "2r", "3r", "3L"};
    std::string order;
    for (int guard = 0; guard < 20; ++guard) {
        const AutoTarget t = SelectNextAutoTarget(c, currentSet);
        if (!t.found)
            break;
        const ObsEntry& source = c.entries[static_cast<size_t>(t.index)];
        const TurnAngles a = AutoTurnAngles(c, t);
        order += std::string(kFaces[t.faceStep]) + ":" + std::to_string(t.pointNo) + " ";
        c.entries.push_back(Entry(source.kind, t.type, t.faceStep, t.pointNo, a.ha / kDeg, a.va / kDeg));
    }
    return order;
}

TEST(AutoSets, TargetOrderThroughThreeSets) {
    StationContext c = Station();
    EXPECT_EQ(RunSet(c, 0), "1L:5 1L:4 1L:6 1L:3 1L:2 ");
    EXPECT_EQ(RunSet(c, 2), "2L:2 2L:3 2L:4 2L:5 2r:5 2r:4 2r:3 2r:2 ");
    EXPECT_EQ(RunSet(c, 4), "3r:2 3r:3 3r:4 3r:5 3L:5 3L:4 3L:3 3L:2 ");
    EXPECT_FALSE(SelectNextAutoTarget(c, 4).found);
    EXPECT_EQ(LastSetStart(c), 4);
    // A run resumed after an abort skips what the set already holds.
    StationContext resumed = Station();
    resumed.entries.push_back(Entry(kKindTarget, 0, 1, 5, 310, 270));
    resumed.entries.push_back(Entry(kKindTarget, 0, 1, 4, 280, 270));
    EXPECT_EQ(RunSet(resumed, 0), "1L:6 1L:3 1L:2 ");
}

TEST(AutoSets, OneSetEverywhereObservesOnly1L) {
    StationContext c = Station();
    c.conditions.types[0] = {1, 1, 2};
    EXPECT_EQ(RunSet(c, 0), "1L:5 1L:4 1L:6 1L:3 1L:2 ");
    EXPECT_EQ(LastSetStart(c), 0);
}

TEST(AutoSets, TurningAngles) {
    struct Case {
        const char* what;
        int mode;
        AutoTarget target;
        double ha, va; // degrees
    };
    StationContext c;
    c.conditions.types[0] = {3, 1, 2};
    c.entries = {
        Entry(kKindBacksight, 0, 0, 2, 10, 90),   // 0: 1r backsight
        Entry(kKindTarget, 0, 0, 3, 210, 80),     // 1: 1r, 200° from the backsight
        Entry(kKindTarget, 0, 1, 3, 30.01, 280),  // 2: 1L
        Entry(kKindBacksight, 0, 1, 2, 190, 270), // 3: 1L backsight
        Entry(kKindBacksight, 0, 2, 2, 270, 270), // 4: 2L backsight
        Entry(kKindBacksight, 0, 4, 2, 120, 90),  // 5: 3r backsight
        Entry(kKindTarget, 0, 0, 4, 100, 350),    // 6: 1r below the horizon, horizon zero
    };
    const Case cases[] = {
        {"1L, zenith zero", 0, {true, 1, 0, 3, 1}, 30, 280},
        {"1L, horizon zero", 1, {true, 1, 0, 3, 1}, 30, 100},
        {"1L, horizon zero, below", 1, {true, 1, 0, 4, 6}, 280, 190},
        {"2r: 270 + 200 + 180", 0, {true, 3, 0, 3, 1}, 290, 80},
        {"2L from the 1L", 0, {true, 2, 0, 3, 2}, 110.01, 280},
        {"3r: 120 + 200", 0, {true, 4, 0, 3, 1}, 320, 80},
        {"3L: 120 + 200 + 180", 0, {true, 5, 0, 3, 1}, 140, 80},
    };
    for (const Case& k : cases) {
        c.verticalZeroMode = k.mode;
        const TurnAngles a = AutoTurnAngles(c, k.target);
        EXPECT_NEAR(a.ha / kDeg, k.ha, 1e-9) << k.what;
        EXPECT_NEAR(a.va / kDeg, k.va, 1e-9) << k.what;
    }
}

TEST(AutoSets, CountsOfWhatIsLeft) {
    StationContext c = Station();
    // Three 多角点 and the backsight in three sets, 境界点 6 in one: 1L 5, 2L 4, 2r 4, 3r 4, 3L 4.
    AutoCounts n = CountAutoObservations(c, 0);
    EXPECT_EQ(n.steps, (std::array<int, 6>{0, 5, 4, 4, 4, 4}));
    EXPECT_EQ(n.total, 21);
    RunSet(c, 0);
    c.entries.push_back(Entry(kKindBacksight, 0, 2, 2, 270, 270));
    n = CountAutoObservations(c, 2);
    EXPECT_EQ(n.steps, (std::array<int, 6>{0, 0, 3, 4, 4, 4}));
    EXPECT_EQ(CountAutoObservations(c, 4).total, 8);
}

TEST(AutoSets, FirstFaceDistances) {
    auto entry = [](int kind, int no, double sd) {
        CheckEntry e;
        e.kind = kind;
        e.pointNo = no;
        e.sd1 = sd;
        e.distanceFlag = sd > 0;
        return e;
    };
    std::vector<CheckEntry> entries{entry(kKindBacksight, 2, 80.0), entry(kKindTarget, 3, 50.0)};
    EXPECT_FALSE(FullAutoRefused(1, entries));
    EXPECT_EQ(Face0Distance(entries, 0, 3), 50.0);
    entries.push_back(entry(kKindTarget, 4, 0));
    // Without all 1r distances: refused where the library asks for them, not elsewhere.
    EXPECT_TRUE(FullAutoRefused(1, entries));
    EXPECT_FALSE(FullAutoRefused(0, entries));
    EXPECT_EQ(Face0Distance(entries, 0, 4), 0.0);
}

} // namespace
} // namespace olza::planeobs
