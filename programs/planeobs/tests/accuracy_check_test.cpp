// The accuracy check on a hand-made station of two sets: a backsight and targets of three point
// types, with the expected figures worked out below in whole seconds, independently of the
// check's own arithmetic.

#include "programs/planeobs/accuracy_check.h"

#include <gtest/gtest.h>

#include <cmath>

namespace olza::planeobs {
namespace {

constexpr int kCircle = 1296000; // seconds

// Whole seconds to ddd.mmss.
double Dms(int seconds) {
    seconds = ((seconds % kCircle) + kCircle) % kCircle;
    return seconds / 3600 + (seconds / 60 % 60) / 100.0 + (seconds % 60) / 10000.0;
}

int S(int d, int m, int s) {
    return (d * 60 + m) * 60 + s;
}

CheckEntry Obs(int kind, int type, int step, int no, int ha, int va, double sd1 = 0, double sd2 = 0) {
    CheckEntry e;
    e.kind = kind;
    e.type = type;
    e.faceStep = step;
    e.pointNo = no;
    e.ha = Dms(ha);
    e.va = Dms(va);
    e.sd1 = sd1;
    e.sd2 = sd2;
    e.distanceFlag = sd1 > 0 || sd2 > 0;
    return e;
}

// The reduced direction of a step as the surveyor's field book works it: target minus
// backsight, kept within half a turn of the first face's direction.
int Reduced(int target, int backsight, int first) {
    int d = ((target - backsight) % kCircle + kCircle) % kCircle;
    if (first - d > kCircle / 2)
        d += kCircle;
    if (first - d < -kCircle / 2)
        d -= kCircle;
    return d;
}

struct Station {
    // Backsight readings of steps 0..3 (1r, 1L, 2L, 2r).
    int bs[4] = {S(0, 0, 0), S(180, 0, 4), S(270, 0, 0), S(90, 0, 2)};
    CheckInput in;

    Station() {
        in.counts[0] = {2, 1, 2};
        in.counts[1] = {2, 0, 1};
        in.counts[2] = {1, 1, 1};
        in.currentSet = 2;
        in.tolerances[0] = {20, 30, 20, 30};
        in.tolerances[1] = {5, 30, 20, 0};
        const int bsVa[4] = {S(90, 0, 0), S(270, 0, 10), S(270, 0, 10), S(90, 0, 0)};
        for (int step = 0; step < 4; ++step)
            in.entries.push_back(Obs(kKindBacksight, 0, step, 2, bs[step], bsVa[step]));
    }
    // A target given by its reduced directions per step.
    void Target(int type, int no, const int (&reduced)[4], int steps, int va0, int va1, double sd0a = 0,
                double sd0b = 0, double sd1a = 0, double sd1b = 0) {
        for (int step = 0; step < steps; ++step) {
            const int va =
                step % 2 == 0 ? (step == 0 ? va0 : kCircle - va0) : (step == 1 ? va1 : kCircle - va1);
            in.entries.push_back(Obs(kKindTarget, type, step, no, reduced[step] + bs[step],
                                     step < 2 ? (step == 0 ? va0 : va1) : va,
                                     step == 0   ? sd0a
                                     : step == 1 ? sd1a
                                                 : 0,
                                     step == 0   ? sd0b
                                     : step == 1 ? sd1b
                                                 : 0));
        }
    }
};

const CheckRow* RowOf(const CheckResult& r, int no) {
    for (const CheckRow& row : r.rows)
        if (!row.backsight && row.pointNo == no)
            return &row;
    return nullptr;
}

TEST(AccuracyCheck, TableOfAStationOfTwoSets) {
    Station st;
    // 10 (多角点): 45° with a few seconds' scatter, distances and a vertical index.
    const int a[4] = {S(45, 0, 3), S(45, 0, 1), S(45, 0, 1), S(45, 0, 4)};
    st.Target(0, 10, a, 4, S(89, 59, 50), S(270, 0, 20), 100.000, 100.004, 100.002, 100.001);
    // 11 (境界点): across north, 359°59'50" against 0°00'10" in set 1.
    const int c[4] = {S(359, 59, 50), S(0, 0, 10), S(359, 59, 55), S(0, 0, 5)};
    st.Target(1, 11, c, 4, S(90, 0, 0), S(270, 0, 0), 50.0, 50.0);
    // 12 (突出点): its reverse face is missing.
    const int e[4] = {S(100, 0, 0), 0, 0, 0};
    st.Target(2, 12, e, 1, S(90, 0, 0), 0);
    // 13 (多角点): a set difference far beyond 999", distances 1.5 m apart, the index of 10.
    const int f[4] = {S(200, 0, 0), S(199, 0, 0), S(199, 0, 0), S(199, 0, 0)};
    st.Target(0, 13, f, 4, S(89, 59, 50), S(270, 0, 20), 10.0, 11.5, 10.0, 10.0);

    const CheckResult r = RunAccuracyCheck(st.in);
    ASSERT_FALSE(r.noBacksight);
    ASSERT_EQ(r.rows.size(), 5u);

    // The expected figures, from the reduced directions in whole seconds.
    auto expectSets = [&](const int(&d)[4], int* observed, int* doubleAngle, int* diff1, int* diff2) {
        const int r0 = Reduced(d[0] + st.bs[0], st.bs[0], d[0]);
        const int r1 = Reduced(d[1] + st.bs[1], st.bs[1], r0);
        const int r2 = Reduced(d[2] + st.bs[2], st.bs[2], r0);
        const int r3 = Reduced(d[3] + st.bs[3], st.bs[3], r0);
        *diff1 = r0 - r1;
        *diff2 = r3 - r2;
        *observed = std::max(*diff1, *diff2) - std::min(*diff1, *diff2);
        *doubleAngle = std::abs((r0 + r1) - (r3 + r2));
    };
    int observed = 0, doubleAngle = 0, diff1 = 0, diff2 = 0;

    const CheckRow* ten = RowOf(r, 10);
    ASSERT_NE(ten, nullptr);
    expectSets(a, &observed, &doubleAngle, &diff1, &diff2);
    EXPECT_EQ(diff1, 2);
    EXPECT_EQ(ten->observed, observed);
    EXPECT_EQ(ten->doubleAngle, doubleAngle);
    EXPECT_EQ(ten->distanceMm, 4); // 100.000 .. 100.004 over both faces
    ASSERT_TRUE(ten->indexSum.has_value());
    EXPECT_NEAR(*ten->indexSum * 180 / M_PI * 3600, S(360, 0, 10), 1e-6);
    EXPECT_EQ(ten->mark, Mark::Passed);
    EXPECT_EQ(ten->sets, 2);
    EXPECT_EQ(ten->setDifference[0], diff1);
    EXPECT_EQ(ten->setDifference[1], diff2);

    const CheckRow* eleven = RowOf(r, 11);
    ASSERT_NE(eleven, nullptr);
    expectSets(c, &observed, &doubleAngle, &diff1, &diff2);
    EXPECT_EQ(diff1, -20);
    EXPECT_EQ(eleven->setDifference[0], -20);
    EXPECT_EQ(eleven->observed, observed);
    EXPECT_EQ(eleven->doubleAngle, 0);
    EXPECT_EQ(eleven->mark, Mark::Failed) << "a passing 倍角差 does not undo the 観測差 failure";
    EXPECT_EQ(eleven->distanceMm, 0);
    EXPECT_FALSE(eleven->indexSum.has_value()) << "no vertical count";

    const CheckRow* twelve = RowOf(r, 12);
    ASSERT_NE(twelve, nullptr);
    EXPECT_EQ(twelve->mark, Mark::Incomplete);
    EXPECT_FALSE(twelve->observed.has_value());

    const CheckRow* thirteen = RowOf(r, 13);
    ASSERT_NE(thirteen, nullptr);
    EXPECT_EQ(thirteen->observed, 999);
    EXPECT_EQ(thirteen->setDifference[0], 999);
    EXPECT_EQ(thirteen->distanceMm, 999);
    EXPECT_EQ(thirteen->mark, Mark::Failed);

    // The backsight row: no distances, its index 90° + 270°00'10".
    EXPECT_TRUE(r.rows[0].backsight);
    EXPECT_FALSE(r.rows[0].distanceMm.has_value());
    // Equal index sums: the later is the smallest, the earlier the largest.
    EXPECT_EQ(r.trackers[0].smallestPoint, 13);
    EXPECT_EQ(r.trackers[0].largestPoint, 2);
    EXPECT_EQ(r.trackers[1].smallestPoint, 13);
    // 現況点 has no rows: its list is emptied.
    EXPECT_EQ(r.rowCounts[4], 0);
    EXPECT_EQ(r.rowCounts[0], 5);
    EXPECT_EQ(r.rowCounts[1], 3);
}

TEST(AccuracyCheck, OnlyTheFirstSetWhileItIsCurrentAndNothingWithoutABacksight) {
    Station st;
    st.in.currentSet = 0;
    st.in.tolerances = {};
    const int a[4] = {S(359, 59, 50), S(0, 0, 10), 0, 0};
    st.Target(0, 10, a, 2, S(90, 0, 0), S(270, 0, 0));
    const CheckResult r = RunAccuracyCheck(st.in);
    const CheckRow* ten = RowOf(r, 10);
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->observed, -20) << "set 1 alone: r - L itself";
    EXPECT_FALSE(ten->doubleAngle.has_value());
    EXPECT_EQ(ten->sets, 1);
    EXPECT_EQ(ten->mark, Mark::None) << "all tolerances off: values, no mark";

    st.in.entries.erase(st.in.entries.begin());
    EXPECT_TRUE(RunAccuracyCheck(st.in).noBacksight);
}

TEST(AccuracyCheck, DistanceDifferences) {
    CheckEntry a, b;
    a.sd1 = 10.0004; // 10.000
    a.sd2 = 10.0036; // 10.004
    EXPECT_EQ(DistanceDifferenceMm(&a, nullptr), 4);
    b.sd1 = 9.999;
    b.sd2 = 10.001;
    EXPECT_EQ(DistanceDifferenceMm(&a, &b), 5);
    b.sd1 = 8.0;
    EXPECT_EQ(DistanceDifferenceMm(&a, &b), 999);
}

} // namespace
} // namespace olza::planeobs
