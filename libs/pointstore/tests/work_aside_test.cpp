// Work records built aside: filled like any other, listed only when the builder says they are
// whole, after their files reached the disk.

#include "libs/pointstore/tests/store_test.h"

#include "libs/pointstore/store_file.h"
#include "libs/pointstore/work_aside.h"
#include "libs/pointstore/work_record_hold.h"
#include "platform/files/file_ops.h"

namespace pointstore_test {
namespace {

using olza::FileFault;
using olza::FileOp;
using olza::pointstore::drop_part_aside;
using olza::pointstore::list_part_aside;
using olza::pointstore::make_part_aside;
namespace file_ops = olza::file_ops;

class WorkAsideTest : public StoreTest {
protected:
    void TearDown() override {
        file_ops::reset();
        StoreTest::TearDown();
    }
    // Part `part` built aside for program 31: a root block and a child node with two blocks.
    static void build(int part, char fill = 'a') {
        JDbNodeLoc root{}, child{};
        ASSERT_EQ(make_part_aside(0, part, 31, 1, &root), 0);
        EXPECT_EQ(root.part, part);
        EXPECT_EQ(root.node, 0);
        const std::string block(96, fill);
        int data = 0;
        ASSERT_EQ(JDbData0add(part, root.node, 0, &data, 96, block.data()), 0);
        ASSERT_EQ(JDbNode0add(part, root.node, 0, &child), 0);
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(JDbData0add(part, child.node, 0, &data, 96, block.data()), 0);
    }
    static std::vector<std::string> child_blocks(int part) {
        std::vector<std::string> out;
        JDbNodeLoc root{}, child{};
        if (JDbNode0serch(0, &root, 2, part, u"") != 0 || JDbNode0top(part, 0, 0, &child) != 0)
            return out;
        int data = 0;
        if (JDbData0top(part, child.node, 0, &data) != 0)
            return out;
        std::string b(96, '\0');
        while (data != -1 && JDbData0get(part, child.node, 0, &data, 96, b.data()) == 0)
            out.push_back(b);
        return out;
    }
    static bool listed(int part) {
        JDbNodeLoc h{};
        int first = 0;
        return JDbPart0cnt() > 0 && JDbPart0first(&first, 0) == 0 && first <= part &&
               JDbNode0serch(0, &h, 2, part, u"") == 0;
    }
};

TEST_F(WorkAsideTest, ListedOnlyOnceWholeAndReadBackAfresh) {
    olza::pointstore::WorkRecordHold hold; // as the recovery builds, its files kept open
    olza::pointstore::BulkWrites run;
    int part = 0;
    ASSERT_EQ(JDbNext0partno(&part, 1), 0);
    ASSERT_NO_FATAL_FAILURE(build(part));
    // Built but not listed: no count, no search, and the number is still free.
    EXPECT_EQ(JDbPart0cnt(), 0);
    EXPECT_FALSE(listed(part));
    int next = 0;
    ASSERT_EQ(JDbNext0partno(&next, 1), 0);
    EXPECT_EQ(next, part);

    ASSERT_EQ(list_part_aside(part, u"復旧(1)", 31, u"平面観測", 1), 0);
    EXPECT_EQ(JDbPart0cnt(), 1);
    EXPECT_EQ(JDbPart0Get(), part);
    WCHAR name[14]{}, title[20]{};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(part, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"復旧(1)");
    EXPECT_EQ(std::u16string(title), u"平面観測");
    EXPECT_EQ(program, 31);
    EXPECT_EQ(value, 1);
    // Listed once: a second listing of the same number is refused.
    EXPECT_EQ(list_part_aside(part, u"X", 31, u"T", 1), -1);

    // The store opened afresh reads it whole.
    ASSERT_EQ(JDbInit(), 0);
    EXPECT_EQ(JDbPart0cnt(), 1);
    EXPECT_EQ(child_blocks(part), (std::vector<std::string>{std::string(96, 'a'), std::string(96, 'a')}));
}

// The table is written after the part's two files and their folder are flushed: a flush that
// fails, or a table that cannot be written, leaves the part unlisted, now and afresh.
TEST_F(WorkAsideTest, ATableWriteWaitsForTheFlushesAndAFailureListsNothing) {
    olza::pointstore::BulkWrites run; // the writes themselves wait for the run's end
    struct Case {
        const char* what;
        FileFault fault;
    } cases[] = {
        {"the index file's flush", {FileOp::flush, 1}},
        {"the data file's flush", {FileOp::flush, 2}},
        {"the folder's flush", {FileOp::flush, 3}},
        {"the table's rename", {FileOp::rename, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(build(1));
        file_ops::inject(c.fault);
        EXPECT_EQ(list_part_aside(1, u"A", 31, u"T", 1), -1);
        if (c.fault.op == FileOp::flush)
            EXPECT_EQ(file_ops::count(FileOp::rename), 0u) << "the table was written before the flushes";
        else
            EXPECT_GE(file_ops::count(FileOp::flush), 3u);
        file_ops::reset();
        EXPECT_EQ(JDbPart0cnt(), 0);
        ASSERT_EQ(JDbInit(), 0);
        EXPECT_EQ(JDbPart0cnt(), 0);
        EXPECT_FALSE(listed(1));
    }
    // Without a fault it lists.
    ASSERT_NO_FATAL_FAILURE(build(1));
    ASSERT_EQ(list_part_aside(1, u"A", 31, u"T", 1), 0);
    EXPECT_EQ(child_blocks(1).size(), 2u);
}

// A builder killed before it listed its part leaves files of a free entry: nothing lists them,
// and the next part made on that number, aside or at once, starts empty.
TEST_F(WorkAsideTest, LeftoverFilesOfAnUnlistedPartAreStartedAnew) {
    ASSERT_NO_FATAL_FAILURE(build(1, 'x'));
    ASSERT_EQ(JDbInit(), 0); // as a new process finds them
    EXPECT_EQ(JDbPart0cnt(), 0);

    ASSERT_EQ(JDbPart0add(0, 1, u"NEW", 31, u"T", 1), 0);
    EXPECT_TRUE(child_blocks(1).empty());
    ASSERT_EQ(JDbPart0del(1), 0);

    ASSERT_NO_FATAL_FAILURE(build(2, 'x'));
    JDbNodeLoc root{};
    ASSERT_EQ(make_part_aside(0, 2, 31, 1, &root), 0);
    ASSERT_EQ(list_part_aside(2, u"B", 31, u"T", 1), 0);
    EXPECT_TRUE(child_blocks(2).empty());
    JDbNodeLoc child{};
    EXPECT_NE(JDbNode0top(2, 0, 0, &child), 0);
}

TEST_F(WorkAsideTest, AListedWorkRecordIsNeverMadeAsideOrDropped) {
    ASSERT_EQ(JDbPart0add(0, 1, u"KEPT", 31, u"T", 1), 0);
    JDbNodeLoc root{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, 1, u""), 0);
    const std::string block(96, 'k');
    int data = 0;
    ASSERT_EQ(JDbData0add(1, 0, 0, &data, 96, block.data()), 0);
    const std::string index = file(site_file(u"\\INP\\001.IDX"));
    const std::string bytes = file(site_file(u"\\INP\\001.DAT"));

    EXPECT_EQ(make_part_aside(0, 1, 31, 1, &root), -1);
    EXPECT_EQ(drop_part_aside(1), -1);
    EXPECT_EQ(list_part_aside(1, u"X", 31, u"T", 1), -1);
    EXPECT_EQ(file(site_file(u"\\INP\\001.IDX")), index);
    EXPECT_EQ(file(site_file(u"\\INP\\001.DAT")), bytes);
    for (int bad : {0, 1000})
        EXPECT_EQ(make_part_aside(0, bad, 31, 1, &root), -1) << bad;
    EXPECT_EQ(make_part_aside(5, 2, 31, 1, &root), -1) << "no slot 5";
    EXPECT_EQ(list_part_aside(2, u"X", 31, u"T", 1), -1) << "nothing built on 2";
}

TEST_F(WorkAsideTest, ADroppedPartLeavesNoFiles) {
    ASSERT_NO_FATAL_FAILURE(build(3));
    EXPECT_TRUE(exists(site_file(u"\\INP\\003.IDX")));
    EXPECT_TRUE(exists(site_file(u"\\INP\\003.DAT")));
    ASSERT_EQ(drop_part_aside(3), 0);
    EXPECT_FALSE(exists(site_file(u"\\INP\\003.IDX")));
    EXPECT_FALSE(exists(site_file(u"\\INP\\003.DAT")));
    EXPECT_EQ(JDbPart0cnt(), 0);
}

} // namespace
} // namespace pointstore_test
