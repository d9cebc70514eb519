// The work record in the store: a new one gets its three root records in order, a full store
// takes over no other work record, point records appended, read, rewritten, found, deleted and
// loaded back, the start stamp written once.

#include "programs/sweepobs/tests/store_fixture.h"

#include <cstring>
#include <vector>

namespace olza::sweepobs {
namespace {

using Work = FaceStoreTest;

// The lengths of the root's blocks, in chain order.
std::vector<int> RootBlocks(int part) {
    // Walks the block chain of the part's root node and notes the size that each block can be read
    // with. A part without a root, or a root without blocks, gives an empty list.
    JDbNodeLoc root{};
    std::vector<int> lengths;
    if (JDbNode0serch(0, &root, 2, part, u"") != 0)
        return lengths;
    int at = -1;
    if (JDbData0top(root.part, root.node, root.slot, &at) != 0)
        return lengths;
    uint8_t buf[128];
    while (at >= 0) {
        int length = 0;
        // The three known sizes are tried in turn, and the one whose read returns 0 counts as the
        // block's length. Each try works on its own copy p, so a failed read cannot move the walk;
        // a successful one hands p back as the next position.
        for (int n : {32, 80, 40})
            if (int p = at; JDbData0get(root.part, root.node, root.slot, &p, n, buf) == 0) {
                length = n;
                at = p;
                break;
            }
        // No size fitted, so the position has not moved: without this exit the loop would never
        // end.
        if (length == 0)
            break;
        lengths.push_back(length);
    }
    return lengths;
}

TEST_F(Work, NewWorkRecordGetsTheThreeRecordsInOrder) {
    FacePartInfo part = w.part();
    part.name = u"WALL";
    ASSERT_EQ(w.SavePart(part), 0);
    const int number = w.part().number;
    EXPECT_EQ(number, 1);
    EXPECT_EQ(RootBlocks(number), (std::vector<int>{32, 80, 40}));
    WCHAR name[64] = {}, title[64] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(number, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"WALL");
    EXPECT_EQ(program, 34);
    EXPECT_EQ(value, 1);
    // Saving again renames and adds no records.
    part = w.part();
    part.name = u"WALL2";
    // The part was fetched again after the first save, so it carries the number given there and
    // this save goes to the same work record.
    ASSERT_EQ(w.SavePart(part), 0);
    EXPECT_EQ(w.part().number, number);
    EXPECT_EQ(RootBlocks(number).size(), 3u);

    // A second object loaded from the store shows what was written, not what w still holds in
    // memory. The definition, grid and setup were never filled in, so their defaults are expected.
    FaceWork loaded;
    loaded.Load(34, u"面計測", number);
    EXPECT_EQ(loaded.part().name, u"WALL2");
    EXPECT_EQ(loaded.def().method, records::kFaceNotChosen);
    EXPECT_EQ(loaded.grid().rows, 1);
    EXPECT_EQ(loaded.setup().stationNo, records::kFaceNoPoint);
}

TEST_F(Work, FullStoreTakesOverNoOtherWorkRecord) {
    // Takes every number from 1 to 999 with records of program 31, so the save below finds none
    // free.
    for (int n = 1; n <= 999; ++n)
        ASSERT_EQ(JDbPart0add(0, n, u"OTHER", 31, u"平面観測", 7), 0) << n;
    FacePartInfo part = w.part();
    part.name = u"NEW";
    // The refused save returns 1 and leaves the part at number 0. The first, a middle and the last
    // record are then checked for their old program and name.
    EXPECT_EQ(w.SavePart(part), 1);
    EXPECT_EQ(w.part().number, 0);
    for (int n : {1, 500, 999}) {
        WCHAR name[64] = {}, title[64] = {};
        int program = 0, value = 0;
        ASSERT_EQ(JDbPart0inf(n, name, &program, title, &value), 0);
        EXPECT_EQ(program, 31);
        EXPECT_EQ(std::u16string(name), u"OTHER");
    }
}

TEST_F(Work, PointRecordsInGridOrder) {
    // A fatal assertion inside a helper only leaves the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(NewWork(1.5, 1, 2, 1));
    for (int i = 0; i < 4; ++i) {
        FacePointRecord r;
        r.pointNo = 101 + i;
        r.status = i == 2 ? records::kFacePointUnmeasurable : records::kFacePointMeasured;
        r.slopeDistance = 10 + i;
        ASSERT_EQ(w.AddPointRecord(r), 0);
    }
    EXPECT_EQ(w.pointCount(), 4);
    // Numbers 101 to 104 sit at indexes 0 to 3, so 103 is found at index 2; an unknown number
    // gives -1.
    EXPECT_EQ(w.FindPointRecord(103), 2);
    EXPECT_EQ(w.FindPointRecord(999), -1);
    FacePointRecord r;
    ASSERT_TRUE(w.GetPointRecord(3, &r));
    EXPECT_EQ(r.pointNo, 104);
    r.status = records::kFacePointExcluded;
    ASSERT_TRUE(w.PutPointRecord(3, r));
    // With four records the last index is 3, so 4 is the first one refused.
    EXPECT_FALSE(w.GetPointRecord(4, &r));

    FaceWork loaded;
    loaded.Load(34, u"面計測", w.part().number);
    ASSERT_EQ(loaded.pointCount(), 4);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(loaded.GetPointRecord(i, &r));
        EXPECT_EQ(r.pointNo, 101 + i);
    }
    // r still holds the record read last in the loop, index 3, which is the one rewritten as
    // excluded.
    EXPECT_EQ(r.status, records::kFacePointExcluded);
    EXPECT_EQ(RootBlocks(w.part().number).size(), 3u); // the points live in the child

    w.DeletePointRecords();
    EXPECT_EQ(w.pointCount(), 0);
    // Loading again proves that the points are gone from the store too, not just from w.
    loaded.Load(34, u"面計測", w.part().number);
    EXPECT_EQ(loaded.pointCount(), 0);
    // A new point after the deletion starts a new child.
    r.pointNo = 7;
    ASSERT_EQ(w.AddPointRecord(r), 0);
    loaded.Load(34, u"面計測", w.part().number);
    ASSERT_EQ(loaded.pointCount(), 1);
    ASSERT_TRUE(loaded.GetPointRecord(0, &r));
    EXPECT_EQ(r.pointNo, 7);
    EXPECT_EQ(writeErrors, 0);
}

TEST_F(Work, StartStampWrittenOnce) {
    ASSERT_NO_FATAL_FAILURE(NewWork(1.5, 1, 2, 1));
    SetWallClock(9, 30, 15);
    w.StampStartTime();
    // A copy, so the second stamp cannot change what the loaded record is compared with.
    const FaceSetupRecord first = w.setup();
    EXPECT_EQ(first.startYear, 26);
    EXPECT_EQ(first.startMonth, 12);
    // One hour on, a stamp written again would differ in its hour and fail the comparison below.
    clock_advance(3600 * 1000);
    w.StampStartTime();
    FaceWork loaded;
    loaded.Load(34, u"面計測", w.part().number);
    EXPECT_EQ(std::memcmp(&loaded.setup(), &first, sizeof first), 0);
    EXPECT_EQ(loaded.setup().endHour, 0);
    w.StampEndTime();
    loaded.Load(34, u"面計測", w.part().number);
    // One part other than zero is enough, since an hour, minute or second may rightly be 0.
    EXPECT_TRUE(loaded.setup().endHour != 0 || loaded.setup().endMinute != 0 ||
                loaded.setup().endSecond != 0);
    EXPECT_EQ(loaded.setup().startHour, first.startHour);
}

TEST_F(Work, NextPointNumberFromTheCommonSettings) {
    int no = 0;
    std::u16string name;
    GetNextPointNo(&no, &name);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(name, u"");
    // Number and name come back just as set: reading them does not count the number up.
    SetNextPointNo(205, u"P-205");
    GetNextPointNo(&no, &name);
    EXPECT_EQ(no, 205);
    EXPECT_EQ(name, u"P-205");
}

} // namespace
} // namespace olza::sweepobs
