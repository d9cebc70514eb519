// The work record in the store: the header, the set-up block and its stamps, the check-point
// blocks, the list rewrite that never leaves half a list, and refused writes that are reported.

#include "programs/coordcheck/tests/store_fixture.h"

#include "platform/kernel/clock.h"

#include <array>
#include <cstring>
#include <vector>

namespace olza::coordcheck {
namespace {

using WorkTest = CheckStoreTest;

// Keeps the list order, so a comparison also fails when the right points come back in the wrong
// order.
std::vector<int> Numbers(const CheckWork& work) {
    std::vector<int> out;
    for (int i = 0; i < work.count(); ++i)
        out.push_back(work.point(i).pointNo);
    return out;
}

TEST_F(WorkTest, SetupAndPointsComeBackAsWritten) {
    const int no = NewWork(1.234);
    ASSERT_GT(no, 0);
    for (int p : {5, 3, 9})
        w.PutPoint(-1, Check(p, p / 10.0));
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(w.WritePoint(i), 0);
    // Index 1 is the second point added, number 3. Writing it again must replace its block; an
    // appended copy would show as a fourth number below.
    CheckPointRecord measured = w.point(1);
    measured.state = records::kCheckMeasured;
    measured.x = 12.5;
    w.PutPoint(1, measured);
    ASSERT_EQ(w.WritePoint(1), 0); // in place

    // A second object has nothing in memory, so what it shows can only come from the store. The
    // title passed to Load gives way to the stored one.
    CheckWork again;
    again.Load(36, u"ignored", no);
    EXPECT_EQ(again.header().name, u"W1");
    EXPECT_EQ(again.header().title, u"定点計測");
    EXPECT_EQ(again.header().programNo, 36);
    EXPECT_EQ(again.setup().instrumentHeight, 1.234);
    EXPECT_EQ(again.setup().stationNo, 1);
    EXPECT_EQ(Numbers(again), (std::vector<int>{5, 3, 9}));
    EXPECT_EQ(again.point(1).state, records::kCheckMeasured);
    EXPECT_EQ(again.point(1).x, 12.5);
    EXPECT_EQ(again.point(2).targetHeight, 0.9);

    // The set-up is the first block of the root node, 32 bytes as laid out.
    JDbNodeLoc root{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, no, u""), 0);
    int at = -1;
    std::array<uint8_t, 32> block{};
    ASSERT_EQ(JDbData0top(root.part, root.node, root.slot, &at), 0);
    ASSERT_EQ(JDbData0get(root.part, root.node, root.slot, &at, 32, block.data()), 0);
    const std::array<uint8_t, 16> head{0x58, 0x39, 0xB4, 0xC8, 0x76, 0xBE, 0xF3, 0x3F, // 1.234
                                       0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
    // Compares the first 16 of the 32 bytes. Reading back through CheckWork would not notice a
    // changed layout, since writer and reader would change together; records already stored would
    // no longer fit.
    EXPECT_TRUE(std::equal(head.begin(), head.end(), block.begin()));

    // Renaming rewrites the entry under the same number.
    CheckWorkHeader h = w.header();
    h.name = u"RENAMED";
    ASSERT_EQ(w.SaveHeader(h), 0);
    EXPECT_EQ(w.header().number, no);
    again.Load(36, u"", no);
    EXPECT_EQ(again.header().name, u"RENAMED");
    EXPECT_EQ(again.count(), 3);
}

TEST_F(WorkTest, StampsAreWrittenOnce) {
    CheckSetupRecord s;
    ASSERT_TRUE(StampSetup(&s));
    ASSERT_TRUE(StampRunEnd(&s));
    const CheckSetupRecord first = s;
    EXPECT_TRUE(s.setupHour != 0 || s.setupMinute != 0 || s.setupSecond != 0);
    // The step changes hour, minute and second alike, so a second stamp could not go unnoticed by
    // matching the first in one of them.
    clock_advance(3723000); // 1 h 2 min 3 s
    EXPECT_FALSE(StampSetup(&s));
    EXPECT_FALSE(StampRunEnd(&s));
    // The whole record is compared: a refused stamp must leave the other fields alone too.
    EXPECT_EQ(std::memcmp(&s, &first, sizeof s), 0);
}

// Works on raw bytes: the record is filled with 0xEE, and after the reset byte 4 and bytes 8 to 59
// must be zero and the rest still 0xEE. This catches a field left uncleared as well as one cleared
// too many. Moving a field within the 72 bytes means changing these ranges.
TEST_F(WorkTest, ResetClearsTheMeasurementOnly) {
    std::array<uint8_t, 72> bytes;
    bytes.fill(0xEE);
    CheckPointRecord r;
    std::memcpy(&r, bytes.data(), 72);
    ResetMeasurement(&r);
    std::array<uint8_t, 72> out{};
    std::memcpy(out.data(), &r, 72);
    for (size_t i = 0; i < 72; ++i) {
        const uint8_t expected = i == 4 ? 0 : (i >= 8 && i < 60) ? 0 : 0xEE;
        EXPECT_EQ(out[i], expected) << "byte " << i;
    }
}

TEST_F(WorkTest, NoFreeWorkRecordTakesOverNone) {
    // Takes every number from 1 to 999, so SaveHeader finds none free.
    for (int n = 1; n <= 999; ++n)
        ASSERT_EQ(JDbPart0add(0, n, u"OTHER", 31, u"平面観測", 1), 0);
    CheckWorkHeader h = w.header();
    h.name = u"MINE";
    EXPECT_EQ(w.SaveHeader(h), 1);
    EXPECT_EQ(writeErrors, 1);
    // The number stays 0, as for a record never saved, so the failed save does not leave this
    // object pointing at somebody else's record.
    EXPECT_EQ(w.header().number, 0);
    WCHAR name[64] = {}, title[64] = {};
    int program = 0, value = 0;
    // The first, a middle and the last number stand for the range; name and program must both be
    // untouched.
    for (int n : {1, 500, 999}) {
        ASSERT_EQ(JDbPart0inf(n, name, &program, title, &value), 0);
        EXPECT_EQ(std::u16string(name), u"OTHER");
        EXPECT_EQ(program, 31);
    }
}

TEST_F(WorkTest, RewriteReplacesTheListWhole) {
    const int no = NewWork();
    for (int p : {1, 2, 3}) {
        w.PutPoint(-1, Check(p));
        ASSERT_EQ(w.WritePoint(w.count() - 1), 0);
    }
    // Clears the list in memory only; the three stored points remain until RewriteList. The new
    // list is shorter, so a leftover third point would show up in the comparison.
    w.ClearPoints();
    for (int p : {7, 8})
        w.PutPoint(-1, Check(p));
    ASSERT_EQ(w.RewriteList(), 0);
    CheckWork again;
    again.Load(36, u"", no);
    EXPECT_EQ(Numbers(again), (std::vector<int>{7, 8}));
    EXPECT_EQ(again.setup().stationNo, 1); // the set-up stays
    // Writes after a rewrite go to the new list.
    CheckPointRecord r = w.point(1);
    // The changed point is written singly after the rewrite; if WritePoint still aimed at the
    // replaced blocks, the fresh Load would not see the failed state.
    r.state = records::kCheckFailed;
    w.PutPoint(1, r);
    ASSERT_EQ(w.WritePoint(1), 0);
    again.Load(36, u"", no);
    EXPECT_EQ(again.point(1).state, records::kCheckFailed);
    EXPECT_EQ(writeErrors, 0);
}

TEST_F(WorkTest, RefusedRewriteKeepsOneWholeList) {
    const int no = NewWork();
    const std::vector<int> before{1, 2, 3};
    for (int p : before) {
        w.PutPoint(-1, Check(p));
        ASSERT_EQ(w.WritePoint(w.count() - 1), 0);
    }
    const std::vector<int> after{4, 5, 6, 7};
    // Count the writes of a whole rewrite, then refuse each of them in turn.
    w.ClearPoints();
    for (int p : after)
        w.PutPoint(-1, Check(p));
    // The refusal is set far beyond what a rewrite needs, so nothing fails and the operations are
    // merely counted.
    file_ops::inject({FileOp::any, 100000, EIO, 0});
    ASSERT_EQ(w.RewriteList(), 0);
    const unsigned ops = file_ops::count(FileOp::any);
    file_ops::reset();
    ASSERT_GT(ops, 4u);
    for (unsigned nth = 1; nth <= ops; ++nth) {
        w.ClearPoints();
        // Odd rounds go from the four-point list to the three-point one, even rounds the other
        // way. The stored and the new list therefore differ in each round, and a mixture of them
        // can be told from either.
        for (int p : (nth % 2 != 0 ? before : after))
            w.PutPoint(-1, Check(p));
        const std::vector<int> stored = Numbers(w);
        // First put the other list in place, then refuse one operation of the rewrite.
        w.ClearPoints();
        for (int p : (nth % 2 != 0 ? after : before))
            w.PutPoint(-1, Check(p));
        ASSERT_EQ(w.RewriteList(), 0);
        // What the store holds when the refusal strikes; "stored" above is the list the rewrite is
        // trying to put there.
        const std::vector<int> old = Numbers(w);
        w.ClearPoints();
        for (int p : stored)
            w.PutPoint(-1, Check(p));
        const int errorsBefore = writeErrors;
        file_ops::inject({FileOp::any, nth, EIO, 0});
        const int rc = w.RewriteList();
        file_ops::reset();
        CheckWork again;
        again.Load(36, u"", no);
        const std::vector<int> now = Numbers(again);
        // Either list is accepted, because a late refusal may come when the new one already
        // counts. Part of a list, or points of both, is not.
        EXPECT_TRUE(now == old || now == stored) << "refused operation " << nth;
        if (rc != 0) {
            // One report for each failed rewrite, however many steps it had behind it.
            EXPECT_EQ(writeErrors, errorsBefore + 1) << nth;
            EXPECT_EQ(Numbers(w), now) << nth; // the screen shows what is stored
        }
    }
}

TEST_F(WorkTest, RefusedPointAndSetupWritesAreReported) {
    NewWork();
    w.PutPoint(-1, Check(1));
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(w.WritePoint(0), 1);
    // Set anew so that the set-up write meets a refusal of its own; each of the two failures must
    // return 1 and be reported once.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    CheckSetupRecord s = w.setup();
    s.instrumentHeight = 2;
    EXPECT_EQ(w.WriteSetup(s), 1);
    file_ops::reset();
    EXPECT_EQ(writeErrors, 2);
    // The point is still in memory after the refusal, so the same call succeeds once the store
    // accepts writes again.
    EXPECT_EQ(w.WritePoint(0), 0);
}

} // namespace
} // namespace olza::coordcheck
