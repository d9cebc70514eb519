// The work record of program 112 against the real data store: what is stored where, what a load
// adds, the times of the set-up record, the version refusal, and writes that fail.

#include "programs/stake-common/tests/stake_fixture.h"

#include "platform/kernel/clock.h"
#include "platform/kernel/time.h"

#include <array>
#include <cstring>
#include <vector>

namespace olza::stake {
namespace {

// Runs the work record functions against a real store and compares three views: the list in
// memory, the stored blocks, and what a reload brings back. A record's root holds the set-up block
// and up to two children, first the stake points and then the observations. The helpers read the
// store directly, past the functions under test. StakeSetRecord changes only memory;
// StakeWriteRecord and StakeRewriteList carry it to the store, so a test must call one of them
// before Reload. The later tests inject file faults and check that memory and store still agree.
StakeRecord Stake(int number, int done = 0) {
    StakeRecord r;
    r.pointNo = number;
    r.done = done;
    return r;
}

class WorkRecordTest : public StakeStoreTest {
protected:
    int Part() const { return StakeStateOf().entry.number; }
    // Looks the root up in the store at each call instead of trusting a kept location. It uses
    // EXPECT because ASSERT works only in functions that return void.
    JDbNodeLoc Root() const {
        JDbNodeLoc root{};
        EXPECT_EQ(JDbNode0serch(0, &root, 2, Part(), u""), 0);
        return root;
    }
    int Children() const {
        const JDbNodeLoc r = Root();
        return JDbNode0cnt(r.part, r.node, r.slot);
    }
    // The 40 stored bytes of the set-up record.
    std::array<uint8_t, 40> StoredSetup() const {
        // The position starts at -1 and is set by JDbData0top; the read then takes the first
        // block, which is the set-up.
        std::array<uint8_t, 40> out{};
        const JDbNodeLoc r = Root();
        int at = -1;
        EXPECT_EQ(JDbData0top(r.part, r.node, r.slot, &at), 0);
        EXPECT_EQ(JDbData0get(r.part, r.node, r.slot, &at, 40, out.data()), 0);
        return out;
    }
    // The point numbers of the blocks of child `n` (0 stake points, 1 observations).
    std::vector<int> StoredNumbers(int n) const {
        // Steps from the first child to child n and collects its blocks. A missing child and a
        // child without blocks both give an empty list, so tests that care about the difference
        // also check Children().
        std::vector<int> out;
        const JDbNodeLoc r = Root();
        JDbNodeLoc c{};
        if (JDbNode0top(r.part, r.node, r.slot, &c) != 0)
            return out;
        for (int i = 0; i < n; ++i)
            if (JDbNode0next(&c) != 0)
                return out;
        int at = -1;
        if (JDbData0top(c.part, c.node, c.slot, &at) != 0)
            return out;
        StakeRecord rec;
        // Each successful read moves the position on to the next block, and the loop ends at the
        // first read that fails.
        while (JDbData0get(c.part, c.node, c.slot, &at, 72, &rec) == 0)
            out.push_back(rec.pointNo);
        return out;
    }
    // Shows the list in memory, to be set against StoredNumbers, which shows the store.
    std::vector<int> ListNumbers() const {
        std::vector<int> out;
        for (const StakeRecord& r : StakeStateOf().list)
            out.push_back(r.pointNo);
        return out;
    }
    void Reload() { ASSERT_EQ(StakeLoadWork(112, u"測設", Part()), 0); }
    // Changes memory only. Index -1 appends, so the list takes the order of the numbers.
    void SetList(const std::vector<int>& numbers) {
        StakeClearList();
        for (int n : numbers) {
            const StakeRecord r = Stake(n);
            StakeSetRecord(-1, &r);
        }
    }
};

TEST_F(WorkRecordTest, CreatedWithEntryAndStampedSetup) {
    SYSTEMTIME wall{};
    wall.wYear = 2026;
    wall.wMonth = 12;
    wall.wDay = 13;
    wall.wHour = 9;
    wall.wMinute = 30;
    wall.wSecond = 15;
    ASSERT_TRUE(clock_set_wall(wall));
    SYSTEMTIME local{};
    // The expected stamp is taken from the local time, not from the wall time just set, as the two
    // may differ by the time zone.
    GetLocalTime(&local);
    CreateWithSetup();
    WCHAR name[260] = {}, text[260] = {};
    int owner = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(Part(), name, &owner, text, &value), 0);
    EXPECT_EQ(std::u16string(name), u"W1");
    EXPECT_EQ(owner, 112);
    EXPECT_EQ(std::u16string(text), u"測設");
    // The value 2 is the version of the record; the refusal test below stores 1 instead.
    EXPECT_EQ(value, 2);
    const auto b = StoredSetup();
    const uint8_t created[6] = {static_cast<uint8_t>(local.wYear % 100), static_cast<uint8_t>(local.wMonth),
                                static_cast<uint8_t>(local.wDay),        static_cast<uint8_t>(local.wHour),
                                static_cast<uint8_t>(local.wMinute),     static_cast<uint8_t>(local.wSecond)};
    // The creation time starts at byte 24, after the height (8), the two point numbers (4 each)
    // and the range (8). The year is kept as two digits, 2026 as 26.
    EXPECT_EQ(std::memcmp(b.data() + 24, created, 6), 0);
    // Bytes 30 to 32 are the end time, still unset, and 33 to 39 are unused.
    for (size_t i = 30; i < 40; ++i)
        EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(Children(), 0);
    WCHAR mode[16] = {};
    // Writing a set-up also stores its kind as the setting for new records: height 1.5 gives "1",
    // and the 2D write further down gives "0".
    ASSERT_EQ(GetAppJkn(112, u"ModeD3", mode), 0);
    EXPECT_EQ(std::u16string(mode), u"1");

    // A second write, an hour later, keeps the creation time.
    clock_advance(3600 * 1000);
    StakeSetupRecord r = StakeStateOf().setup;
    r.instrumentHeight = kNoZ;
    ASSERT_EQ(StakeWriteSetup(&r), 0);
    const auto again = StoredSetup();
    EXPECT_EQ(std::memcmp(again.data() + 24, created, 6), 0);
    ASSERT_EQ(GetAppJkn(112, u"ModeD3", mode), 0);
    EXPECT_EQ(std::u16string(mode), u"0");
}

TEST_F(WorkRecordTest, RootWithoutChildrenLoadsEmptyAndAddsNoNode) {
    CreateWithSetup();
    Reload();
    EXPECT_EQ(StakeListCount(), 0);
    // Loading must not create nodes when there is no stake point node to complete.
    EXPECT_EQ(Children(), 0);
    EXPECT_EQ(StakeStateOf().setup.instrumentPoint, 1);
    EXPECT_EQ(StakeStateOf().setup.instrumentHeight, 1.5);
}

TEST_F(WorkRecordTest, StakeNodeWithoutObservationNodeGetsOneAtLoad) {
    CreateWithSetup();
    const JDbNodeLoc r = Root();
    JDbNodeLoc child{};
    // Builds the half-finished state by hand: a first child with two blocks and no second child
    // for the observations.
    ASSERT_EQ(JDbNode0add(r.part, r.node, r.slot, &child), 0);
    for (int n : {5, 6}) {
        int at = -1;
        const StakeRecord rec = Stake(n);
        ASSERT_EQ(JDbData0add(child.part, child.node, child.slot, &at, 72, &rec), 0);
    }
    Reload();
    EXPECT_EQ(ListNumbers(), (std::vector<int>{5, 6}));
    // The load keeps both blocks and adds the missing second child.
    EXPECT_EQ(Children(), 2);
    // A stake point node with no block gets its observation node as well.
    SetList({});
    ASSERT_EQ(StakeRewriteList(), 0);
    Reload();
    EXPECT_EQ(Children(), 2);
}

TEST_F(WorkRecordTest, OtherVersionIsRefused) {
    // The last argument is the version, 1 here. The load must refuse it, report it once through
    // onVersionError, and leave no record open, so that nothing can be written into it.
    ASSERT_EQ(JDbPart0add(0, 7, u"OLD", 112, u"測設", 1), 0);
    EXPECT_EQ(StakeLoadWork(112, u"測設", 7), -1);
    EXPECT_EQ(versionErrors, 1);
    EXPECT_EQ(StakeListCount(), 0);
    EXPECT_EQ(StakeStateOf().entry.number, 0);
}

TEST_F(WorkRecordTest, ListSaveKeepsObservationsAndLaterMarks) {
    CreateWithSetup();
    SetList({3, 4, 5});
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(StakeWriteRecord(i), 0);
    const StakeRecord o1 = Stake(40), o2 = Stake(41);
    ASSERT_EQ(StakeAddObservation(&o1), 0);
    ASSERT_EQ(StakeAddObservation(&o2), 0);
    EXPECT_EQ(StakeObservationCount(), 2);

    // Points 3 and 4 go and 8 comes, so the stake node has to be rebuilt, while the observations
    // next to it must come through unchanged and in order.
    SetList({5, 8});
    ASSERT_EQ(StakeRewriteList(), 0);
    EXPECT_EQ(StoredNumbers(0), (std::vector<int>{5, 8}));
    EXPECT_EQ(StoredNumbers(1), (std::vector<int>{40, 41}));
    EXPECT_EQ(Children(), 2);

    // Staked after the save: rewritten in place in the new node.
    StakeRecord staked = Stake(8, 1);
    staked.slope = 12.5;
    StakeSetRecord(1, &staked);
    // Index 1 is point 8, stored by the rewrite. The write has to use the block position in the
    // new node; one kept from the old node would miss it, and the reload below would not show the
    // mark.
    ASSERT_EQ(StakeWriteRecord(1), 0);
    const StakeRecord o3 = Stake(42);
    ASSERT_EQ(StakeAddObservation(&o3), 0);
    Reload();
    EXPECT_EQ(ListNumbers(), (std::vector<int>{5, 8}));
    EXPECT_EQ(StakeStateOf().list[1].done, 1);
    EXPECT_EQ(StakeStateOf().list[1].slope, 12.5);
    EXPECT_EQ(StoredNumbers(1), (std::vector<int>{40, 41, 42}));
    EXPECT_EQ(StakeObservationCount(), 3);
}

TEST_F(WorkRecordTest, FirstListSaveOnAFreshRecordMakesBothNodes) {
    CreateWithSetup();
    SetList({3});
    ASSERT_EQ(StakeRewriteList(), 0);
    // The record had no children at all, so the save has to make the observation node too; the
    // next call adds to it.
    EXPECT_EQ(Children(), 2);
    const StakeRecord o = Stake(40);
    ASSERT_EQ(StakeAddObservation(&o), 0);
    EXPECT_EQ(StoredNumbers(0), (std::vector<int>{3}));
    EXPECT_EQ(StoredNumbers(1), (std::vector<int>{40}));
}

TEST_F(WorkRecordTest, SecondEndKeepsTheFirstTime) {
    CreateWithSetup();
    ASSERT_EQ(StakeStampEndTime(), 0);
    SYSTEMTIME local{};
    GetLocalTime(&local);
    auto b = StoredSetup();
    EXPECT_EQ(b[30], local.wHour);
    EXPECT_EQ(b[31], local.wMinute);
    EXPECT_EQ(b[32], local.wSecond);
    // The clock moves on by 2 minutes 5 seconds, so a second stamp would change the minute.
    // Comparing all 40 bytes shows that nothing was written over.
    clock_advance(125 * 1000);
    ASSERT_EQ(StakeStampEndTime(), 0);
    EXPECT_EQ(StoredSetup(), b);
    // A set-up written afterwards keeps the stored end time too.
    StakeSetupRecord r = StakeStateOf().setup;
    r.backsightPoint = 9;
    ASSERT_EQ(StakeWriteSetup(&r), 0);
    const auto after = StoredSetup();
    // Nine bytes from 24 on cover the creation time (6) and the end time (3).
    EXPECT_EQ(std::memcmp(after.data() + 24, b.data() + 24, 9), 0);
}

TEST_F(WorkRecordTest, NoFreeNumberFailsWithoutTouchingAnother) {
    // Takes every number from 1 to 999, so that no free one is left for a new record.
    for (int n = 1; n <= 999; ++n)
        ASSERT_EQ(JDbPart0add(0, n, u"X", 31, u"平面", 1), 0) << n;
    StakeEntry e;
    e.name = u"W1";
    // The failure is told by a 1, and no record is open afterwards. The first, a middle and the
    // last record are then checked for being overwritten.
    EXPECT_EQ(StakeCreateWork(e), 1);
    EXPECT_EQ(StakeStateOf().entry.number, 0);
    for (int n : {1, 500, 999}) {
        WCHAR name[260] = {}, text[260] = {};
        int owner = 0, value = 0;
        ASSERT_EQ(JDbPart0inf(n, name, &owner, text, &value), 0);
        EXPECT_EQ(std::u16string(name), u"X");
        EXPECT_EQ(owner, 31);
    }
}

// A fault at each file operation of a list save in turn: the save reports it, the stored list
// and the observations stay as they were, and memory follows the store; the save then succeeds.
TEST_F(WorkRecordTest, FailedListSaveKeepsTheStoredList) {
    CreateWithSetup();
    SetList({3, 4});
    ASSERT_EQ(StakeRewriteList(), 0);
    const StakeRecord o = Stake(40);
    ASSERT_EQ(StakeAddObservation(&o), 0);
    int failures = 0;
    // Each round fails one file operation later than the last. Once nth is past the last operation
    // of a save, the save succeeds and the loop ends; 200 is only an upper limit.
    for (unsigned nth = 1; nth < 200; ++nth) {
        // Set anew each round, because a failed save puts the stored list 3, 4 back into memory.
        SetList({5, 6, 7});
        file_ops::inject({FileOp::any, nth, ENOSPC, 0});
        const int rc = StakeRewriteList();
        // The fault is taken away before the checks, or the reload could be the one to hit it.
        file_ops::reset();
        if (rc == 0)
            break;
        ++failures;
        EXPECT_EQ(ListNumbers(), (std::vector<int>{3, 4})) << nth;
        Reload();
        EXPECT_EQ(ListNumbers(), (std::vector<int>{3, 4})) << nth;
        EXPECT_EQ(StoredNumbers(1), (std::vector<int>{40})) << nth;
    }
    // Guards against a loop that proves nothing: at least one save must really have failed.
    EXPECT_GT(failures, 0);
    EXPECT_EQ(StoredNumbers(0), (std::vector<int>{5, 6, 7}));
    Reload();
    EXPECT_EQ(ListNumbers(), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(StoredNumbers(1), (std::vector<int>{40}));
}

TEST_F(WorkRecordTest, FailedWritesAreReported) {
    CreateWithSetup();
    SetList({3});
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_NE(StakeWriteRecord(0), 0);
    file_ops::reset();
    // A block position may be remembered only after the write has succeeded. Otherwise the retry
    // would try to rewrite a block that does not exist instead of adding one.
    EXPECT_TRUE(StakeStateOf().blocks.empty());
    ASSERT_EQ(StakeWriteRecord(0), 0);
    EXPECT_EQ(StakeStateOf().blocks.size(), 1u);

    StakeRecord staked = Stake(3, 1);
    StakeSetRecord(0, &staked);
    // The fault is set again before each write, so that every function meets it at its own first
    // file operation.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_NE(StakeWriteRecord(0), 0);
    const StakeRecord o = Stake(40);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_NE(StakeAddObservation(&o), 0);
    StakeSetupRecord r = StakeStateOf().setup;
    r.backsightPoint = 9;
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_NE(StakeWriteSetup(&r), 0);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_NE(StakeStampEndTime(), 0);
    file_ops::reset();
    // The set-up in memory may change only when its write succeeds, so the backsight is still 2
    // and not 9.
    EXPECT_EQ(StakeStateOf().setup.backsightPoint, 2);
    Reload();
    // The list in memory did carry the mark, but it never reached the store; after the reload the
    // point is unstaked again.
    EXPECT_EQ(StakeStateOf().list.at(0).done, 0);
    EXPECT_EQ(StakeObservationCount(), 0);
    EXPECT_EQ(StakeStateOf().setup.backsightPoint, 2);
    // Byte 30 is the hour of the end time; 0 agrees with an end stamp that was never stored.
    EXPECT_EQ(StoredSetup()[30], 0);
}

} // namespace
} // namespace olza::stake
