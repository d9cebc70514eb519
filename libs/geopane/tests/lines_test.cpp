// Map lines: adding and rewriting by pair, searching pairs, reading in sequence.

#include "map_store_fixture.h"

namespace geopane::testing {
namespace {

using LinesTest = MapStoreTest;

// With id 0 the pair decides: the line from 7 to 3 is found for 3 to 7, keeps its id and takes the
// new direction and style.
TEST_F(LinesTest, PutWithIdZeroRewritesTheLineOfThePairInItsNewDirection) {
    int32_t old = add_line(7, 3);
    int32_t id = 0;
    ASSERT_EQ(MapdbLin_Put(&id, 3, 7, 2, 3, 4, 5, 6, 7, 8), 0);
    EXPECT_EQ(id, old);
    MapLinRec r{};
    ASSERT_EQ(MapdbLin_Get(old, &r), 0);
    EXPECT_EQ(r.start, 3);
    EXPECT_EQ(r.end, 7);
    EXPECT_EQ(
        (std::vector<int32_t>{r.layer, r.lineType, r.width, r.pattern1, r.pattern2, r.pattern3, r.colour}),
        (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8}));
    // Layer, type and width are packed as 2 * 10000 + 3 * 100 + 4 = 20304.
    EXPECT_EQ(record(u"MJLinDB", old)[3].val.lVal, 20304); // reversed flag cleared
    // A new pair adds; a missing id is refused.
    id = 0;
    ASSERT_EQ(MapdbLin_Put(&id, 3, 8, 1, 1, 1, 0, 0, 0, 1), 0);
    EXPECT_EQ(id, old + 1);
    // A nonzero id is looked up as it is. The pair 3, 8 has a line by now, but that does not help
    // an id that is not in the table.
    id = old + 5;
    EXPECT_EQ(MapdbLin_Put(&id, 3, 8, 1, 1, 1, 0, 0, 0, 1), -1);
}

TEST_F(LinesTest, SearchingAPairFindsEveryLineBetweenItInEitherOrder) {
    // Starts at 5 so that the reset to 0 on a failed search can be seen.
    int32_t count = 5;
    EXPECT_EQ(MapdbLin_Sek(3, 7, &count), -3); // empty table
    EXPECT_EQ(count, 0);
    int32_t a = add_line(3, 7), b = add_line(7, 3);
    add_line(3, 9);
    add_line(2, 7);
    for (auto [x, y] : {std::pair{3, 7}, std::pair{7, 3}}) {
        ASSERT_EQ(MapdbLin_Sek(x, y, &count), 0);
        // Must stop the test on any other count, because SekLst would otherwise write past the two
        // ids.
        ASSERT_EQ(count, 2);
        int32_t ids[2];
        ASSERT_EQ(MapdbLin_SekLst(ids), 0);
        EXPECT_EQ(std::vector<int32_t>(ids, ids + 2), (std::vector<int32_t>{a, b}));
    }
    EXPECT_EQ(MapdbLin_Sek(3, 8, &count), -1);
    EXPECT_EQ(count, 0);
}

TEST_F(LinesTest, ASequentialReadEndsWithMinusOne) {
    add_line(1, 2);
    add_line(2, 3);
    ASSERT_EQ(MapdbLin_Top(), 0);
    int32_t id = 0;
    MapLinRec r{};
    std::vector<int32_t> ids;
    int rc;
    while ((rc = MapdbLin_Red(&id, &r)) == 0)
        ids.push_back(id);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(ids, (std::vector<int32_t>{100000001, 100000002}));
    // A delete ends a sequential read: the next Red answers -1 until the next Top.
    ASSERT_EQ(MapdbLin_Top(), 0);
    ASSERT_EQ(MapdbLin_Red(&id, &r), 0);
    add_line(3, 4);
    ASSERT_EQ(MapdbLin_Del(100000003), 0);
    EXPECT_EQ(MapdbLin_Red(&id, &r), -1);
    int32_t count = 0;
    EXPECT_EQ(MapdbLin_Del(100000001), 0);
    EXPECT_EQ(MapdbLin_Del(100000001), -1);
    ASSERT_EQ(MapdbLin_GetCnt(&count), 0);
    // Three lines were added and two deleted; the refused second delete does not lower the count.
    EXPECT_EQ(count, 1);
}

} // namespace
} // namespace geopane::testing
