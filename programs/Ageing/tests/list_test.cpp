// The module state's rules: the estimate, the list of at most 21 entries and its removals.

#include "programs/Ageing/ageing_state.h"

#include <gtest/gtest.h>

namespace olza::ageing {
namespace {

// Each target costs 14 s a set plus 1.5 s per measurement on two faces; n includes the reference,
// which costs nothing. Largest row: 20 × 999 × 2 × 999 × 1.5 = 59880060 s, and 20 × 999 × 14 =
// 279720 s.
TEST(AgeingEstimate, Table) {
    const struct {
        int n, p, s;
        const char16_t* text;
    } cases[] = {
        {3, 2, 1, u"約     0:00:40"},      // 1.5 × 8 + 28
        {1, 5, 5, u"約     0:00:00"},      // only the reference
        {0, 1, 1, u"約     0:00:00"},      //
        {2, 1, 1, u"約     0:00:17"},      // 3 + 14
        {21, 999, 999, u"約 16711:03:00"}, // the largest: 59880060 + 279720 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.p << " " << c.s);
        EXPECT_EQ(EstimateText(c.n, c.p, c.s), c.text);
    }
}

TEST(AgeingList, HoldsTwentyOneAndMovesLaterEntriesDown) {
    PointList list;
    // Each ha equals its index, so later checks can tell which entry moved where.
    for (int i = 0; i < kMaxEntries; ++i)
        ASSERT_TRUE(list.Append({static_cast<double>(i), 90.0, i % 2}));
    EXPECT_FALSE(list.Append({99.0, 99.0, 1})) << "the 22nd entry";
    EXPECT_EQ(list.count(), 21);
    EXPECT_EQ(list.at(20).ha, 20.0);
    // Entry 3 goes, so 4 takes its place and the last one moves from 20 to 19.
    list.Remove(3);
    EXPECT_EQ(list.count(), 20);
    EXPECT_EQ(list.at(3).ha, 4.0);
    EXPECT_EQ(list.at(19).ha, 20.0);
    // With 20 entries left, the last valid index is 19.
    list.Remove(20); // outside the list
    list.Remove(-1);
    EXPECT_EQ(list.count(), 20);
    list.Clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(list.Append({7.0, 8.0, 1}));
    EXPECT_EQ(list.at(0).ha, 7.0) << "after clearing, the next point is the new reference";
}

} // namespace
} // namespace olza::ageing
