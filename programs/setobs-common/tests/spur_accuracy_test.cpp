// The projection-point accuracy check on hand-made stations against the real store: the rows of
// a station worked out by hand (a distance over the limit hiding the difference, the 999 cap,
// the constants' spread with equal values), a face-right reading without its backsight, the
// backsight alone, a missing backsight, the row "選択点へ" goes to and the limits box.

#include "programs/setobs-common/spur_accuracy.h"

#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/tests/tables_fixture.h"

#include <string>
#include <vector>

namespace olza::setobs {
namespace {

class SetObsSpurAccuracy : public SetObsTables {
protected:
    void SetUp() override {
        SetObsTables::SetUp();
        ASSERT_NO_FATAL_FAILURE(Work());
        SelectAccuracyClass(0); // 較差 20", 定数差 90", 距離差 10 mm
    }
    // Stores a reading (ddd.mmss) at the end of the table; sd1/sd2 flagged when given.
    static void Put(int kind, int face, int point, double ha, double va, double sd1 = 0, double sd2 = 0) {
        ObservationRecord r = Reading(kind, face, point, ha, va);
        r.sd1 = sd1;
        r.sd2 = sd2;
        r.distanceFlag = sd1 > 0 ? 1 : 0;
        ASSERT_EQ(StoreObservation(0, Table().count, r), Table().count + 1);
    }
    using Row = std::vector<std::u16string>; // mark, no, name, difference, distance, constant
    static std::vector<Row> Rows(const SpurAccuracy& a) {
        std::vector<Row> out;
        for (const SpurAccuracyRow& r : a.rows)
            out.push_back({r.mark, r.no, r.difference, r.distance, r.constant});
        return out;
    }
};

TEST_F(SetObsSpurAccuracy, StationWorkedOutByHand) {
    Put(1, 0, 2, 0, 90);
    Put(2, 0, 10, 30, 85, 50.000, 50.012); // 12 mm over 10 mm: no difference worked out
    Put(2, 0, 11, 45, 80, 40.000, 40.004);
    Put(2, 0, 12, 90, 90);
    Put(1, 1, 2, 180, 270);
    Put(2, 1, 10, 210.0010, 275);
    Put(2, 1, 11, 225.0015, 280.0010); // -15"; constant 360°00'10"
    Put(2, 1, 12, 270.2000, 270);      // -1200" shown -999; constant 360°, as the backsight's
    const SpurAccuracy a = ComputeSpurAccuracy(0);
    ASSERT_FALSE(a.backsightMissing);
    EXPECT_EQ(Rows(a), (std::vector<Row>{
                           {u"○", u"    2", u"---", u"  0", u"360-00-00"},
                           {u"×", u"   10", u"---", u" 12", u" ------- "},
                           {u"○", u"   11", u"-15", u"  4", u"360-00-10"},
                           {u"×", u"   12", u"-999", u"---", u"360-00-00"},
                       }));
    // The later of equal smallest constants (12 after the backsight) is named.
    EXPECT_EQ(a.largestNo, u"11");
    EXPECT_EQ(a.smallestNo, u"12");
    EXPECT_EQ(a.largest, u"360-00-10");
    EXPECT_EQ(a.smallest, u"360-00-00");
    EXPECT_EQ(a.spread, u"  0-00-10");
    EXPECT_EQ(a.judgement, u"○");

    EXPECT_EQ(SpurAccuracyTarget(2), 0);  // the backsight row
    EXPECT_EQ(SpurAccuracyTarget(11), 2); // the face-left reading, not the face-right one
    EXPECT_EQ(SpurAccuracyTarget(99), 0);
    EXPECT_EQ(SpurAccuracyLimitsText(), u"精度区分：甲一\n較差　：20”\n距離差：10mm\n定数差：90”");
}

TEST_F(SetObsSpurAccuracy, FaceRightWithoutItsBacksightAndTheHorizonZero) {
    Put(1, 0, 2, 0, 359.5950, 30.000, 30.003);
    Put(2, 0, 10, 30, 5);
    Put(2, 1, 10, 210, 175);
    Put(2, 0, 11, 60, 10);
    const SpurAccuracy a = ComputeSpurAccuracy(1);
    EXPECT_EQ(Rows(a), (std::vector<Row>{
                           {u"○", u"    2", u"---", u"  3", u" ------- "},
                           {u"？", u"   10", u"---", u"---", u" ------- "},
                           {u"", u"   11", u"---", u"---", u" ------- "},
                       }));
    EXPECT_EQ(a.largestNo, u"---");
    EXPECT_EQ(a.spread, u"------");
    EXPECT_EQ(a.judgement, u"-");

    // With the face-right backsight the horizon-zero constant, 540°00'10", is kept within one
    // turn.
    Put(1, 1, 2, 180, 180.0020);
    const SpurAccuracy b = ComputeSpurAccuracy(1);
    ASSERT_EQ(b.rows.size(), 3u);
    EXPECT_EQ(b.rows[0].constant, u"180-00-10");
    EXPECT_EQ(b.rows[1].mark, u"○");
    EXPECT_EQ(b.rows[1].constant, u"180-00-00");
}

TEST_F(SetObsSpurAccuracy, BacksightAloneOrMissing) {
    EXPECT_TRUE(ComputeSpurAccuracy(0).backsightMissing);
    Put(2, 0, 10, 30, 85);
    EXPECT_TRUE(ComputeSpurAccuracy(0).backsightMissing);
    ASSERT_TRUE(DeleteObservation(0));
    Put(1, 0, 2, 0, 90);
    Put(1, 1, 2, 180, 270);
    const SpurAccuracy a = ComputeSpurAccuracy(0);
    EXPECT_FALSE(a.backsightMissing);
    EXPECT_TRUE(a.rows.empty());
    EXPECT_EQ(a.largestNo, u"---");
    EXPECT_EQ(a.smallestNo, u"---");
    EXPECT_EQ(a.largest, u"------");
    EXPECT_EQ(a.judgement, u"-");
}

} // namespace
} // namespace olza::setobs
