// The pickers' computations against the real store: the nearest observed point and the rows of
// the current TP with their running added distance.

#include "programs/profobs/finders.h"
#include "programs/profobs/tests/store_fixture.h"

namespace olza::profobs {
namespace {

using namespace records;

class FindersTest : public ProfStoreTest {};

TEST_F(FindersTest, NearestPointAndObservationRows) {
    ProfFound found;
    EXPECT_EQ(ProfFindNearest(c, 10.0, &found), 1) << "nothing observed";
    ASSERT_NO_FATAL_FAILURE(NewWithTp());
    ASSERT_EQ(ProfWriteRecord(c, 1, Obs(kProfOffLine, u"OFF", 9.0)), 0);
    EXPECT_EQ(ProfFindNearest(c, 10.0, &found), 2) << "an off-line point is no candidate";
    ASSERT_EQ(ProfWriteRecord(c, 2, Obs(kProfStation, u"A", 8.0)), 0);
    ASSERT_EQ(ProfWriteRecord(c, 3, Obs(kProfPole, u"P", 1.5)), 0);
    ASSERT_EQ(ProfWriteRecord(c, 4, Obs(kProfChange, u"B", 12.0)), 0);
    ASSERT_EQ(ProfWriteRecord(c, 5, Obs(kProfStation, u"", 10.0)), 0); // no name: no candidate
    ASSERT_EQ(ProfFindNearest(c, 10.0, &found), 0);
    EXPECT_EQ(found.name, u"B") << "two equally near: the later one";
    EXPECT_DOUBLE_EQ(found.added, 12.0);
    ASSERT_EQ(ProfFindNearest(c, 8.4, &found), 0);
    EXPECT_EQ(found.name, u"A");

    ProfInsertSlot(c, 5);
    ASSERT_EQ(ProfWriteRecord(c, 7, Obs(kProfArrival, u"BM2", 30.0)), 0);
    ASSERT_EQ(ProfWriteRecord(c, 8, Obs(kProfPole, u"Q", 2.0)), 0); // after the BM: no distance
    const std::vector<ProfObsRow> rows = ProfObservationRows(c);
    ASSERT_EQ(rows.size(), 8u);
    struct Want {
        const char16_t* name;
        const char16_t* added;
        const char16_t* type;
    } want[] = {{u"OFF", u"9.0000", u"線外点"},
                {u"A", u"8.0000", u"測点"},
                {u"P", u"9.5000", u"ポール"},
                {u"B", u"12.0000", u"変化点"},
                {u"", u"", u""},
                {u"", u"10.0000", u"測点"},
                {u"BM2", u"", u"到着ＢＭ"},
                {u"Q", u"", u"ポール"}};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(rows[i].name, want[i].name) << i;
        EXPECT_EQ(rows[i].added, want[i].added) << i;
        EXPECT_EQ(rows[i].type, want[i].type) << i;
    }
    EXPECT_EQ(rows[2].method, u"ポール");
    EXPECT_EQ(rows[1].method, u"ＴＳ");
}

} // namespace
} // namespace olza::profobs
