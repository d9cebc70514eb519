// The field-book reduction of one target against figures worked out here in whole seconds and
// with the plain trigonometry of a level distance, the refusals of the field book (nothing may
// be left behind), and the real store keeping one entry per station, backsight and target.

#include "programs/planeobs/field_book_math.h"
#include "programs/planeobs/field_book_run.h"

#include "libs/pointstore/pointstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace olza::planeobs {
namespace {

constexpr int kCircle = 1296000;
constexpr double kSecond = std::numbers::pi / 648000.0;

int S(int d, int m, int s) {
    return (d * 60 + m) * 60 + s;
}

double Dms(int seconds) {
    seconds = ((seconds % kCircle) + kCircle) % kCircle;
    return seconds / 3600 + (seconds / 60 % 60) / 100.0 + (seconds % 60) / 10000.0;
}

CheckEntry Obs(int kind, int step, int no, int ha, int va, double sd1 = 0, double sd2 = 0) {
    CheckEntry e;
    e.kind = kind;
    e.faceStep = step;
    e.pointNo = no;
    e.ha = Dms(ha);
    e.va = Dms(va);
    e.sd1 = sd1;
    e.sd2 = sd2;
    e.distanceFlag = sd1 > 0;
    return e;
}

// A backsight 2 read at 0 and 180 degrees (plus 4 seconds of collimation) in faces 1r..2r.
std::vector<CheckEntry> Backsight(int steps) {
    const int ha[4] = {S(0, 0, 0), S(180, 0, 4), S(270, 0, 0), S(90, 0, 2)};
    const int va[4] = {S(90, 0, 0), S(270, 0, 0), S(270, 0, 0), S(90, 0, 0)};
    std::vector<CheckEntry> out;
    for (int k = 0; k < steps; ++k)
        out.push_back(Obs(kKindBacksight, k, 2, ha[k], va[k]));
    return out;
}

FieldBookInput Input(int verticalZeroMode = 0) {
    FieldBookInput in;
    in.counts[0] = {2, 1, 2};
    in.verticalZeroMode = verticalZeroMode;
    in.scale = 1.0;
    return in;
}

FieldBookValues Reduce(const FieldBookInput& in, const std::vector<CheckEntry>& entries) {
    for (const CheckEntry& e : entries)
        if (e.kind == kKindTarget && e.faceStep == 0)
            return ReduceFieldBookTarget(in, entries, e);
    return {};
}

TEST(FieldBookReduction, GapsGiveTheirCodeAndNoValues) {
    struct Case {
        const char* what;
        int backsightSteps;
        std::vector<int> targetSteps;
        int code;
    } cases[] = {
        {"backsight in set 1 only, target in two sets", 2, {0, 1, 2, 3}, kBookBacksightShort},
        {"target stopped after 2L", 4, {0, 1, 2}, kBookUnfinished},
        {"target 1r and 1L with a complete backsight", 4, {0, 1}, kBookDone},
        {"target 1r, 2L: a face missing", 4, {0, 2}, kBookTargetGap},
    };
    for (const Case& c : cases) {
        std::vector<CheckEntry> entries = Backsight(c.backsightSteps);
        for (int step : c.targetSteps)
            entries.push_back(Obs(kKindTarget, step, 3, S(45, 0, 0) + (step % 3 ? S(180, 0, 0) : 0),
                                  step == 1 || step == 2 ? S(270, 0, 0) : S(90, 0, 0), 10, 10));
        const FieldBookValues v = Reduce(Input(), entries);
        EXPECT_EQ(v.code, c.code) << c.what;
        if (c.code != kBookDone) {
            EXPECT_EQ(v.horizontal, 0.0) << c.what;
        }
    }
    // A backsight face missing among the first ones: 1r and 2L only.
    std::vector<CheckEntry> gap{Obs(kKindBacksight, 0, 2, 0, S(90, 0, 0)),
                                Obs(kKindBacksight, 2, 2, 0, S(270, 0, 0)),
                                Obs(kKindTarget, 0, 3, S(10, 0, 0), S(90, 0, 0))};
    EXPECT_EQ(Reduce(Input(), gap).code, kBookBacksightGap);
}

TEST(FieldBookReduction, FacesAroundNorthAverageToZero) {
    std::vector<CheckEntry> entries = Backsight(2);
    // Reduced directions 359°59'59" (1r) and 180°00'05" - 180°00'04" = 0°00'01" (1L).
    entries.push_back(Obs(kKindTarget, 0, 3, S(359, 59, 59), S(90, 0, 0), 100.0, 100.002));
    entries.push_back(Obs(kKindTarget, 1, 3, S(180, 0, 5), S(270, 0, 0), 100.004, 0));
    const FieldBookValues v = Reduce(Input(), entries);
    ASSERT_EQ(v.code, kBookDone);
    EXPECT_NEAR(v.angle, 0.0, 0.1 * kSecond);
    EXPECT_NEAR(v.vertical, 90 * 3600 * kSecond, 0.1 * kSecond);
    EXPECT_NEAR(v.slope, (100.0 + 100.002 + 100.004) / 3, 0.0005); // only distances above 0 count
    EXPECT_NEAR(v.horizontal, 100.002, 0.0005);
}

TEST(FieldBookReduction, VerticalIndexTakenOutInBothZeroSettings) {
    struct Case {
        int mode;
        int va0, va1;
        int expected; // seconds, from the zero of the setting
    } cases[] = {
        // Zenith zero: ((360° - 280°00'02") + 80°) / 2.
        {0, S(80, 0, 0), S(280, 0, 2), S(79, 59, 59)},
        // Horizon zero: ((180° - 170°00'02") + 10°) / 2.
        {1, S(10, 0, 0), S(170, 0, 2), S(9, 59, 59)},
        // Horizon zero below the horizon: 355° counts as -5°.
        {1, S(355, 0, 0), S(185, 0, 2), -S(5, 0, 1)},
    };
    for (const Case& c : cases) {
        std::vector<CheckEntry> entries = Backsight(2);
        entries.push_back(Obs(kKindTarget, 0, 3, S(30, 0, 0), c.va0, 50.0, 50.0));
        entries.push_back(Obs(kKindTarget, 1, 3, S(210, 0, 4), c.va1));
        FieldBookInput in = Input(c.mode);
        in.elevation = 637.0; // a tenth of a per mille shorter at sea level
        const FieldBookValues v = Reduce(in, entries);
        ASSERT_EQ(v.code, kBookDone);
        EXPECT_NEAR(v.vertical, c.expected * kSecond, 0.1 * kSecond) << c.mode;
        EXPECT_NEAR(v.angle, S(30, 0, 0) * kSecond, 0.1 * kSecond);
        const double level = c.mode == 1 ? std::cos(c.expected * kSecond) : std::sin(c.expected * kSecond);
        EXPECT_NEAR(v.horizontal, 50.0 * level * 6370000.0 / 6370637.0, 0.0006) << c.mode;
    }
}

TEST(FieldBookReduction, FirstFaceOnlyKeepsItsOwnValues) {
    std::vector<CheckEntry> entries = Backsight(1);
    entries.push_back(Obs(kKindTarget, 0, 3, S(123, 45, 6), S(85, 0, 0), 20.0, 20.01));
    const FieldBookValues v = Reduce(Input(), entries);
    ASSERT_EQ(v.code, kBookDone);
    EXPECT_NEAR(v.angle, S(123, 45, 6) * kSecond, 0.1 * kSecond);
    EXPECT_NEAR(v.vertical, S(85, 0, 0) * kSecond, 0.1 * kSecond);
    EXPECT_NEAR(v.horizontal, 20.005 * std::sin(S(85, 0, 0) * kSecond), 0.0006);
}

// A field book in memory whose answers the test sets.
struct FakeBook {
    static inline int searchResult = -1, appendResult = 0, putResult = 0;
    static inline int appends = 0, puts = 0, removed = -1;
    static void Reset(int search, int append, int put) {
        searchResult = search;
        appendResult = append;
        putResult = put;
        appends = puts = 0;
        removed = -1;
    }
    static FieldBookStore Store() {
        return {[](int, int, int) { return searchResult; },
                [](int, int, int) {
                    ++appends;
                    return appendResult;
                },
                [](int, double, double, double) {
                    ++puts;
                    return putResult;
                },
                [](int r) {
                    removed = r;
                    return 0;
                }};
    }
};

TEST(FieldBookWrite, RefusalsLeaveNothingBehind) {
    // Full: no entry could be added, nothing is written.
    FakeBook::Reset(-1, -1, 0);
    EXPECT_EQ(WriteFieldBookEntry(FakeBook::Store(), 1, 2, 3, 10.0, 90.0, 5.0), kBookFull);
    EXPECT_EQ(FakeBook::puts, 0);
    // The values refused on a new entry: the entry goes again.
    FakeBook::Reset(-1, 7, -1);
    EXPECT_EQ(WriteFieldBookEntry(FakeBook::Store(), 1, 2, 3, 10.0, 90.0, 5.0), kBookRefused);
    EXPECT_EQ(FakeBook::removed, 7);
    // ... on an existing one the entry stays as it was.
    FakeBook::Reset(4, 0, -1);
    EXPECT_EQ(WriteFieldBookEntry(FakeBook::Store(), 1, 2, 3, 10.0, 90.0, 5.0), kBookRefused);
    EXPECT_EQ(FakeBook::removed, -1);
    EXPECT_EQ(FakeBook::appends, 0);
    // Numbers the field book cannot hold never reach it.
    FakeBook::Reset(-1, 0, 0);
    for (auto [st, bs, t] : {std::array{100000, 2, 3}, std::array{1, 0, 3}, std::array{1, 2, 100000}})
        EXPECT_EQ(WriteFieldBookEntry(FakeBook::Store(), st, bs, t, 10.0, 90.0, 5.0), kBookNumberOutOfRange);
    EXPECT_EQ(FakeBook::appends + FakeBook::puts, 0);
    EXPECT_EQ(std::u16string(FieldBookErrorText(kBookFull)), u"野帳データがオーバーしました。");
}

class FieldBookStoreTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_EQ(JYaInit(), 0);
    }
};

TEST_F(FieldBookStoreTest, TargetWrittenOnceAndReplacedOnRecalculation) {
    std::vector<CheckEntry> entries = Backsight(2);
    entries.push_back(Obs(kKindTarget, 0, 3, S(60, 0, 0), S(90, 0, 0), 30.0, 30.0));
    entries.push_back(Obs(kKindTarget, 1, 3, S(240, 0, 4), S(270, 0, 0)));
    for (int mode : {0, 1}) {
        FieldBookInput in = Input(mode);
        if (mode == 1) { // the same level sight counted from the horizon
            entries[2].va = 0.0;
            entries[3].va = 180.0;
        }
        const FieldBookRow row = CalculateFieldBookTarget(in, entries, 2, 1, mode, SurveyFieldBook());
        ASSERT_EQ(row.code, kBookDone);
        EXPECT_EQ(row.backsight, 2);
        EXPECT_EQ(JYaGetCnt(), 1);
        const int record = JYaSearchNo(1, 2, 3);
        ASSERT_GE(record, 0);
        double h = 0, v = 0, d = 0;
        ASSERT_EQ(JYaGetAVD(record, &h, &v, &d), 0);
        EXPECT_NEAR(h, 60.0, 1e-9);
        EXPECT_EQ(v, mode == 1 ? 0.0 : 90.0);
        EXPECT_NEAR(d, 30.0, 1e-9);
    }
}

} // namespace
} // namespace olza::planeobs
