// The work records of program 302 against the real store: creation, loading, the records of a
// TP with insertion slots, the TP point list, the return-run targets, the safety copies, and
// refused writes that must leave neither half a work record nor a safety copy.

#include "programs/profobs/tests/byte_builder.h"
#include "programs/profobs/tests/store_fixture.h"

#include <cmath>
#include <functional>

namespace olza::profobs {
namespace {

using namespace records;

// Runs the work record functions on the fixture's context c and checks the result in c's tables,
// in the store through direct JDb reads and, in many tests, in a second context loaded from the
// store. ProfSaveWork comes first because it gives c its work number and nodes, and
// ProfLoadTpRecords follows a change of run or current TP before records are written by position.
// Refusals come from file_ops::inject, which makes the nth file operation fail until
// file_ops::reset, and writeErrors then shows how many were reported. The safety log is read back
// as raw copies whose bytes are compared with hand-built ones.
class WorkRecordTest : public ProfStoreTest {};

// Walks the parts of program 302 until a call returns nonzero, so an empty store gives 0. The
// tests use the count to find a record left behind by a failed creation or a second one made by a
// rename.
int PartsOf302() {
    int n = 0, part = 0;
    for (int rc = JDbPart0first(&part, 302); rc == 0; rc = JDbPart0next(&part, 302))
        ++n;
    return n;
}

TEST_F(WorkRecordTest, FreshRecordIsRootHeaderAndFourEmptyChildren) {
    ASSERT_EQ(ProfSaveWork(c, u"ROUTE1"), 0);
    ASSERT_NE(c.workNo, 0);
    WCHAR name[64] = {}, title[64] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(c.workNo, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"ROUTE1");
    EXPECT_EQ(program, 302);
    EXPECT_EQ(std::u16string(title), u"縦断観測");
    EXPECT_EQ(value, 1);

    // The search fills in part, node and slot, the triple by which the following calls address the
    // root.
    JDbNodeLoc root{};
    ASSERT_EQ(JDbNode0serch(1, &root, 2, c.workNo, u""), 0);
    EXPECT_EQ(JDbData0cnt(root.part, root.node, root.slot), 1);
    // The position starts at -1, and JDbData0top sets it to the root's first data block, which the
    // read below then uses.
    int at = -1;
    ASSERT_EQ(JDbData0top(root.part, root.node, root.slot, &at), 0);
    ProfHeaderRecord h;
    ASSERT_EQ(JDbData0get(root.part, root.node, root.slot, &at, 96, &h), 0);
    EXPECT_GE(h.created[0], 2020);
    EXPECT_EQ(JDbNode0cnt(root.part, root.node, root.slot), 4);
    JDbNodeLoc child{};
    ASSERT_EQ(JDbNode0top(root.part, root.node, root.slot, &child), 0);
    // The children are expected in this order: the two runs, the results, the default stations.
    const JDbNodeLoc order[4] = {c.runs[0].node, c.runs[1].node, c.resultNode, c.defNode};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(child.node, order[i].node) << i;
        EXPECT_EQ(JDbData0cnt(child.part, child.node, child.slot), 0);
        EXPECT_EQ(JDbNode0cnt(child.part, child.node, child.slot), 0);
        // JDbNode0next moves child on in place, so it must stay the last step of the loop. It
        // returns 0 after children 0, 1 and 2 and -1 after child 3, which proves there is no
        // fifth.
        EXPECT_EQ(JDbNode0next(&child), i < 3 ? 0 : -1);
    }

    // A second save renames and keeps the data.
    ASSERT_EQ(ProfSaveWork(c, u"ROUTE-RENAMED-LONG"), 0);
    ASSERT_EQ(JDbPart0inf(c.workNo, name, &program, title, &value), 0);
    // The 18 characters of ROUTE-RENAMED-LONG are cut to the first 12. The context must hold the
    // cut name too, as the check on c.profileName below shows.
    EXPECT_EQ(std::u16string(name), u"ROUTE-RENAME");
    // Still one part: saving a context that already has a work number must not create another
    // record.
    EXPECT_EQ(PartsOf302(), 1);
    EXPECT_EQ(writeErrors, 0);
    // A refused rename is reported and keeps the old name.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(ProfSaveWork(c, u"OTHER"), -1);
    file_ops::reset();
    EXPECT_EQ(writeErrors, 1);
    // The name in the context changes after the store has accepted it, so the two still agree when
    // the rename is refused.
    EXPECT_EQ(c.profileName, u"ROUTE-RENAME");
    ASSERT_EQ(JDbPart0inf(c.workNo, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"ROUTE-RENAME");
}

TEST_F(WorkRecordTest, EveryRefusedStepOfTheCreationLeavesNoWorkRecord) {
    // Each file operation of the creation refused in turn: either the whole work record is
    // there or nothing of it, and the refusal was reported.
    for (unsigned nth = 1;; ++nth) {
        // The loop has no end condition of its own. This bound turns a creation that keeps failing
        // into a test failure instead of an endless run.
        ASSERT_LT(nth, 200u);
        // The round before may have left c with the number of a part that was deleted, so c is
        // loaded again with work number 0, the state before a first save.
        ProfLoadWork(c, 302, u"縦断観測", 0);
        writeErrors = 0;
        file_ops::inject({FileOp::any, nth, ENOSPC, 0});
        const int rc = ProfSaveWork(c, u"W");
        // Taken before the reset, while the count still belongs to this save. If a creation made
        // 30 operations, round 31 would count 30, fired would be false and the loop would end
        // there.
        const bool fired = file_ops::count(FileOp::any) >= nth;
        file_ops::reset();
        // A save may succeed although an operation was refused, if it can do without that
        // operation. The record must then be complete, with one header and four children.
        if (rc == 0) {
            JDbNodeLoc root{};
            ASSERT_EQ(JDbNode0serch(1, &root, 2, c.workNo, u""), 0) << nth;
            EXPECT_EQ(JDbData0cnt(root.part, root.node, root.slot), 1) << nth;
            EXPECT_EQ(JDbNode0cnt(root.part, root.node, root.slot), 4) << nth;
            if (!fired)
                break;
            // The record has to go before the next round, or PartsOf302 would count it when a
            // later creation is refused.
            JDbPart0del(c.workNo);
            continue;
        }
        // One report per refused save, even when undoing the earlier steps takes further store
        // calls.
        EXPECT_EQ(writeErrors, 1) << nth;
        EXPECT_EQ(c.workNo, 0) << nth;
        EXPECT_EQ(PartsOf302(), 0) << nth;
    }
}

TEST_F(WorkRecordTest, HeaderWriteAndItsSafetyCopy) {
    ASSERT_EQ(ProfSaveWork(c, u"ROUTE1"), 0);
    // The change is made in a copy, since ProfWriteHeader takes over the new header into c.header
    // when the store has accepted it. After the refusal c.header still has the method kProfLink.
    ProfHeaderRecord h = c.header;
    h.method = kProfLoop;
    ProfPutText(h.startName, u"BM1");
    h.startHeight = 10.25;
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(ProfWriteHeader(c, h), -1);
    file_ops::reset();
    EXPECT_EQ(writeErrors, 1);
    EXPECT_EQ(c.header.method, kProfLink);
    // The copy is made after the store write, so a refused header leaves none. The empty log also
    // shows that creating the record made no copy.
    EXPECT_TRUE(SafetyLog().empty());

    ASSERT_EQ(ProfWriteHeader(c, h), 0);
    const auto log = SafetyLog();
    ASSERT_EQ(log.size(), 1u);
    // 136 bytes are 40 bytes in front, with the profile name from byte 8, and the 96 bytes of the
    // header from byte 40.
    ASSERT_EQ(log[0].size, 136);
    Bytes want(136);
    want.u8(0, 0).u8(1, 0).text(8, u"ROUTE1");
    std::memcpy(want.b.data() + 40, &h, 96);
    // The comparison starts at byte 8. Of the 8 bytes before it, the first two are checked below
    // and bytes 2 to 7 are left unchecked.
    EXPECT_EQ(std::vector<uint8_t>(log[0].bytes.begin() + 8, log[0].bytes.end()),
              std::vector<uint8_t>(want.b.begin() + 8, want.b.end()));
    EXPECT_EQ(log[0].bytes[0], 0);
    EXPECT_EQ(log[0].bytes[1], 0);

    // A fresh context takes its values from the store, so this proves that the header was written
    // there and not just kept in c.
    ProfObsContext again;
    ProfLoadWork(again, 302, u"縦断観測", c.workNo);
    EXPECT_EQ(again.profileName, u"ROUTE1");
    EXPECT_EQ(Bytes::Of(again.header), Bytes::Of(h));
}

// A copy the safety log refuses is told once a run; the header is stored all the same.
TEST_F(WorkRecordTest, ARefusedSafetyCopyIsToldOnce) {
    std::vector<int> told;
    c.safety.show = [&told](int code) { told.push_back(code); };
    c.safety.Start(false);
    ASSERT_EQ(ProfSaveWork(c, u"ROUTE1"), 0);
    // With the log closed, both header writes below find nowhere to put their copy.
    VigilancyEnd();
    ProfHeaderRecord h = c.header;
    for (double height : {10.25, 11.5}) {
        h.startHeight = height;
        ASSERT_EQ(ProfWriteHeader(c, h), 0);
    }
    // Two refused copies, one message: comparing the whole list also catches a second call of
    // show.
    EXPECT_EQ(told, std::vector<int>{kVigilancyCannotOpen});
    // A refused copy is not a refused store write, so it is not counted here and ProfWriteHeader
    // still returns 0.
    EXPECT_EQ(writeErrors, 0);
    EXPECT_EQ(c.header.startHeight, 11.5);
    // Opens the log again, undoing the VigilancyEnd above.
    ASSERT_EQ(VigilancyStt(nullptr, 302, u"縦断観測", 0), 0);
}

TEST_F(WorkRecordTest, RecordsOfATpWithSlotsAndTheirSafetyCopies) {
    // A fatal assertion inside a helper leaves just the helper. This macro stops the test as well,
    // so nothing below runs without a stored TP.
    ASSERT_NO_FATAL_FAILURE(NewWithTp());
    ProfTpEntry e;
    ProfGetTp(c, 0, &e);
    EXPECT_EQ(e.state, kTpStored);
    EXPECT_EQ(ProfText(e.name), u"BM1");
    // Position 0 is the TP record, so observations start at 1. They get the distances 20, 40, 60
    // and 80.
    for (int i = 1; i <= 4; ++i)
        ASSERT_EQ(ProfWriteRecord(c, i, Obs(kProfStation, u"No." + std::u16string(1, u'0' + i), 20.0 * i)),
                  0);
    // A slot opened before position 3 and written lands before the old third record.
    ProfInsertSlot(c, 3);
    ProfObsRecord r;
    // ProfGetRecord returns 0 for a stored record and 1 when it hands out defaults, as it does for
    // a slot not yet written.
    ASSERT_EQ(ProfGetRecord(c, 3, &r), 1);
    EXPECT_EQ(r.kind, static_cast<uint32_t>(kSlotInsert));
    ASSERT_EQ(ProfWriteRecord(c, 3, Obs(kProfChange, u"CP", 50.0)), 0);
    EXPECT_EQ(StoredNames(),
              (std::vector<std::u16string>{u"BM1", u"No.1", u"No.2", u"CP", u"No.3", u"No.4"}));
    // The written slot has moved the old third record from position 3 to 4, in the table as in the
    // store.
    ASSERT_EQ(ProfGetRecord(c, 4, &r), 0);
    EXPECT_EQ(ProfText(r.name), u"No.3");

    // An unwritten slot removes nothing; a deleted record leaves the store.
    ProfInsertSlot(c, 1);
    ASSERT_EQ(ProfDeleteRecord(c, 1), 0);
    // With the slot gone the positions are BM1, No.1, No.2, CP, No.3, No.4, so 2 is No.2. Five
    // records stay, which makes position 5 the first one past the end.
    ASSERT_EQ(ProfDeleteRecord(c, 2), 0);
    ASSERT_EQ(ProfDeleteRecord(c, 0), 0); // the TP record stays
    EXPECT_EQ(StoredNames(), (std::vector<std::u16string>{u"BM1", u"No.1", u"CP", u"No.3", u"No.4"}));

    // Rewriting position 0 keeps the entry; defaults past the end.
    ProfObsRecord tp = Tp(kProfBackBm, u"BM9", 9.0);
    ASSERT_EQ(ProfWriteRecord(c, 0, tp), 0);
    ProfGetTp(c, 0, &e);
    EXPECT_EQ(ProfText(e.name), u"BM1");
    c.lastType = kProfArrival;
    ASSERT_EQ(ProfGetRecord(c, 5, &r), 1);
    EXPECT_EQ(r.type, kProfArrival);
    EXPECT_EQ(r.kind, static_cast<uint32_t>(kSlotPastEnd));
    // The first read past the end used up lastType, so the same read now falls back to
    // kProfStation.
    ASSERT_EQ(ProfGetRecord(c, 5, &r), 1);
    EXPECT_EQ(r.type, kProfStation);

    // Safety copies: header, TP record (80 bytes), then one 128-byte copy per observation.
    const auto log = SafetyLog();
    // One header, the TP record, four observations, CP at index 6 and the rewrite of position 0.
    // Slots and deletes add no copy.
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[1].size, 80);
    EXPECT_EQ(log[1].bytes[0], 1);
    EXPECT_EQ(log[1].bytes[1], 1);
    // The 80 bytes less the 8 in front. Byte 0 of a copy tells its kind: 0 header, 1 TP record, 2
    // observation; byte 1 is the run, here 1 for outbound.
    Bytes tpBytes(72);
    tpBytes.u32(0, 0).u8(4, 1).u8(5, 1).text(6, u"BM1").f64(32, 12.0).f64(40, 1.5).f64(48, 10.0);
    tpBytes.f64(56, 90.0).f64(64, 20.0);
    EXPECT_EQ(std::vector<uint8_t>(log[1].bytes.begin() + 8, log[1].bytes.end()), tpBytes.b);
    // 8 bytes in front and the 120 bytes of the record as it stands in memory.
    EXPECT_EQ(log[2].size, 128);
    EXPECT_EQ(log[2].bytes[0], 2);
    EXPECT_EQ(log[2].bytes[1], 1);
    EXPECT_EQ(std::vector<uint8_t>(log[6].bytes.begin() + 8, log[6].bytes.end()),
              Bytes::Of(Obs(kProfChange, u"CP", 50.0)));
}

TEST_F(WorkRecordTest, RefusedRecordWritesChangeNothing) {
    ASSERT_EQ(ProfSaveWork(c, u"ROUTE1"), 0);
    ProfLoadTpRecords(c);
    // Every step of a new TP's first write refused in turn: no TP node, entry or copy is left.
    for (unsigned nth = 1;; ++nth) {
        ASSERT_LT(nth, 100u);
        writeErrors = 0;
        // Counted anew in each round, because a round whose write succeeded may have added a copy.
        const size_t copies = SafetyLog().size();
        file_ops::inject({FileOp::any, nth, ENOSPC, 0});
        const int rc = ProfWriteRecord(c, 0, Tp(kProfBackBm, u"BM1", 12.0));
        const bool fired = file_ops::count(FileOp::any) >= nth;
        file_ops::reset();
        // The loop ends with a write that met no refusal, so the TP stays stored for the checks
        // below.
        if (rc == 0 && !fired)
            break;
        // The write succeeded in spite of the refusal. The TP and the loaded records are removed,
        // so that the next round is again the first write of a new TP.
        if (rc == 0) {
            ASSERT_EQ(ProfDeleteTp(c, 0), 0);
            c.records.clear();
            continue;
        }
        EXPECT_EQ(writeErrors, 1) << nth;
        EXPECT_TRUE(c.Run().tps.empty()) << nth;
        EXPECT_TRUE(c.records.empty()) << nth;
        EXPECT_EQ(JDbNode0cnt(c.runs[0].node.part, c.runs[0].node.node, c.runs[0].node.slot), 0) << nth;
        EXPECT_EQ(SafetyLog().size(), copies) << nth;
    }
    ASSERT_EQ(c.records.size(), 1u);
    // A refused observation: no slot, no TP point, no copy.
    const size_t copies = SafetyLog().size();
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    // The refusal is 1 here, while ProfSaveWork and ProfWriteHeader return -1. A caller must
    // therefore test for nonzero, not for a negative value.
    EXPECT_EQ(ProfWriteRecord(c, 1, Obs(kProfStation, u"No.1", 20.0, true)), 1);
    file_ops::reset();
    EXPECT_EQ(c.records.size(), 1u);
    EXPECT_TRUE(c.Run().points.empty());
    EXPECT_EQ(SafetyLog().size(), copies);
    // A refused delete keeps the slot.
    ASSERT_EQ(ProfWriteRecord(c, 1, Obs(kProfStation, u"No.1", 20.0, true)), 0);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(ProfDeleteRecord(c, 1), 1);
    file_ops::reset();
    EXPECT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.Run().points.size(), 1u);
}

TEST_F(WorkRecordTest, TpPointsOrderAndLoadingRebuildsTheTables) {
    ASSERT_NO_FATAL_FAILURE(NewWithTp());
    ASSERT_EQ(ProfWriteRecord(c, 1, Obs(kProfStation, u"B", 40.0, true)), 0);
    ASSERT_EQ(ProfWriteRecord(c, 2, Obs(kProfStation, u"A", 20.0, true)), 0);
    // Points are ordered by TP index, then distance, and equal distances keep the order in which
    // they were written. Here A at 20 comes first, then B and C at 40.
    ASSERT_EQ(ProfWriteRecord(c, 3, Obs(kProfChange, u"C", 40.0, true)), 0); // equal: after B
    // Written without the TP list flag, so X must not show up among the points.
    ASSERT_EQ(ProfWriteRecord(c, 4, Obs(kProfStation, u"X", 30.0)), 0);
    ProfAdvanceTp(c);
    ProfLoadTpRecords(c);
    ASSERT_EQ(ProfWriteRecord(c, 0, Tp(kProfBackTp, u"C", 40.0)), 0);
    // D has the smallest distance, 10, but belongs to the second TP and so stands after C at 40.
    ASSERT_EQ(ProfWriteRecord(c, 1, Obs(kProfStation, u"D", 10.0, true)), 0);
    auto names = [](const ProfObsContext& x) {
        std::vector<std::u16string> out;
        for (const ProfPointEntry& p : x.runs[0].points)
            out.push_back(ProfText(p.name) + (p.tp == 0 ? u"@0" : u"@1"));
        return out;
    };
    const std::vector<std::u16string> want{u"A@0", u"B@0", u"C@0", u"D@1"};
    EXPECT_EQ(names(c), want);

    // Clearing the flag on a rewrite removes the point.
    ASSERT_EQ(ProfWriteRecord(c, 1, Obs(kProfStation, u"D", 10.0, false)), 0);
    EXPECT_EQ(c.runs[0].points.size(), 3u);
    // Puts the point back, since the loaded context is compared with the full list below.
    ASSERT_EQ(ProfWriteRecord(c, 1, Obs(kProfStation, u"D", 10.0, true)), 0);

    ProfObsContext loaded;
    ASSERT_EQ(ProfLoadWork(loaded, 302, u"縦断観測", c.workNo), 0);
    EXPECT_EQ(loaded.runs[0].tps.size(), 2u);
    EXPECT_EQ(loaded.runs[0].tpIndex, 2);
    EXPECT_EQ(loaded.runs[1].tpIndex, 0);
    EXPECT_EQ(names(loaded), want);
    EXPECT_EQ(ProfText(loaded.runs[0].tps[1].name), u"C");
    EXPECT_EQ(loaded.runs[0].tps[1].type, kProfBackTp);

    // Inserting a TP before the second raises its points; deleting the slot lowers them again.
    ProfInsertTp(c, 1);
    EXPECT_EQ(c.runs[0].tps[1].state, kTpInserted);
    // points[3] is D: its TP index goes from 1 to 2 with the insertion, and the points of the
    // first TP keep 0.
    EXPECT_EQ(c.runs[0].points[3].tp, 2);
    ASSERT_EQ(ProfDeleteTp(c, 1), 0);
    EXPECT_EQ(c.runs[0].points[3].tp, 1);
    // Deleting the first TP drops its points and its node.
    ASSERT_EQ(ProfDeleteTp(c, 0), 0);
    // A, B and C go with their TP. D stays and its TP index drops from 1 to 0, or it would point
    // past the remaining entry.
    ASSERT_EQ(c.runs[0].points.size(), 1u);
    EXPECT_EQ(c.runs[0].points[0].tp, 0);
    EXPECT_EQ(JDbNode0cnt(c.runs[0].node.part, c.runs[0].node.node, c.runs[0].node.slot), 1);
}

// A loaded run goes on at a new TP after its last: its current TP index is its TP count, an empty
// run's 0. Byte 81 of a TP record is 0 as written and tells nothing: records stored by earlier
// versions hold 1 or 2 there (their "ended" and "open" marks), and load as any other.
TEST_F(WorkRecordTest, ALoadedRunGoesOnAfterItsLastTpWhateverByte81Holds) {
    ASSERT_NO_FATAL_FAILURE(NewWithTp());
    ASSERT_EQ(ProfWriteRecord(c, 1, Obs(kProfStation, u"No.0", 0.0)), 0);
    // Byte 81 of the first TP's record as the store holds it.
    auto byte81 = [&] {
        ProfObsRecord r;
        EXPECT_TRUE(ProfPeekRecord(c, 0, &r));
        return Bytes::Of(r)[81];
    };
    EXPECT_EQ(byte81(), 0);
    // Loads a new context at each call, so the index comes from the stored records and not from c.
    // EXPECT is used because a lambda that returns a value cannot use ASSERT.
    auto loadedIndex = [&] {
        ProfObsContext loaded;
        EXPECT_EQ(ProfLoadWork(loaded, 302, u"縦断観測", c.workNo), 0);
        EXPECT_EQ(loaded.runs[1].tpIndex, 0) << "the empty return run starts at its first TP";
        return loaded.runs[0].tpIndex;
    };
    EXPECT_EQ(loadedIndex(), 1);
    for (const uint8_t mark : {2, 1, 0}) {
        SCOPED_TRACE(mark);
        Bytes tp(120);
        // The same fields as the fixture's TP record, laid out by byte so that byte 81 can be set
        // directly.
        tp.u32(0, 0).u8(4, 1).u8(5, 1).text(6, u"BM1").f64(32, 12.0).f64(40, 1.5).f64(48, 10.0);
        tp.f64(56, 90.0).f64(64, 20.0).u8(81, mark);
        ProfObsRecord r;
        std::memcpy(&r, tp.b.data(), sizeof r);
        ASSERT_EQ(ProfWriteRecord(c, 0, r), 0);
        // Confirms that the mark reached the store unchanged. Without this the index check below
        // could pass with byte 81 still 0.
        EXPECT_EQ(byte81(), mark);
        EXPECT_EQ(loadedIndex(), 1);
    }
    // A second TP: the run goes on at the third, whatever the second's byte 81 holds.
    ProfAdvanceTp(c);
    ProfLoadTpRecords(c);
    ProfObsRecord second = Tp(kProfBackTp, u"No.0", 0.0);
    ASSERT_EQ(ProfWriteRecord(c, 0, second), 0);
    EXPECT_EQ(loadedIndex(), 2);
    // The field zero is byte 81 of the record, set here by name.
    second.zero = 2;
    ASSERT_EQ(ProfWriteRecord(c, 0, second), 0);
    EXPECT_EQ(loadedIndex(), 2);
    EXPECT_EQ(writeErrors, 0);
}

// Stepping over a stored record writes nothing when every value is what its field shows:
// differences below the field's last digit are the same record, one digit is another.
TEST_F(WorkRecordTest, SameRecordToTheLastDigitOfEachField) {
    // The base record has values in the fields that the cases change, so that clearing the memo,
    // the pile, the TP list flag or the pile mode makes a real difference.
    ProfObsRecord a = Obs(kProfStation, u"No.1", 20.0, true);
    a.horizontal = 45.3015;
    a.vertical = 90.0005;
    a.slope = 20.004;
    a.pile = 0.25;
    ProfPutText(a.memo, u"杭");
    struct Case {
        const char* what;
        std::function<void(ProfObsRecord&)> change;
        bool same;
    } cases[] = {
        {"nothing", [](ProfObsRecord&) {}, true},
        {"below the digits",
         [](ProfObsRecord& r) { r.distance += 1e-6, r.slope += 1e-5, r.horizontal += 1e-6; }, true},
        {"added distance", [](ProfObsRecord& r) { r.distance += 1e-4; }, false},
        {"horizontal angle by 1\"", [](ProfObsRecord& r) { r.horizontal += 1e-4; }, false},
        {"vertical angle", [](ProfObsRecord& r) { r.vertical += 1e-4; }, false},
        {"slope distance", [](ProfObsRecord& r) { r.slope += 1e-3; }, false},
        {"target height", [](ProfObsRecord& r) { r.reading += 1e-3; }, false},
        {"pile", [](ProfObsRecord& r) { r.pile = kProfNoValue; }, false},
        {"name", [](ProfObsRecord& r) { ProfPutText(r.name, u"No.2"); }, false},
        {"type", [](ProfObsRecord& r) { r.type = kProfChange; }, false},
        {"memo", [](ProfObsRecord& r) { ProfPutText(r.memo, u""); }, false},
        {"TP list", [](ProfObsRecord& r) { r.tpList = 0; }, false},
        {"pile mode", [](ProfObsRecord& r) { r.pileMode = 0; }, false},
    };
    // For example, a slope of 20.004 plus 0.00001 still shows as 20.004, while plus 0.001 it shows
    // as 20.005. An angle's last digit is one second, 0.0001.
    for (const Case& k : cases) {
        // Each case changes a new copy of a, so that differences do not add up from case to case.
        ProfObsRecord b = a;
        k.change(b);
        EXPECT_EQ(ProfSameRecord(a, b), k.same) << k.what;
    }
}

TEST_F(WorkRecordTest, InsertedTpWrittenStandsBeforeTheCopiedOne) {
    ASSERT_NO_FATAL_FAILURE(NewWithTp());
    ProfAdvanceTp(c);
    ProfLoadTpRecords(c);
    ASSERT_EQ(ProfWriteRecord(c, 0, Tp(kProfBackTp, u"T2", 40.0)), 0);
    ProfInsertTp(c, 1);
    ProfLoadTpRecords(c);
    // The inserted TP is a table entry without a node yet, so there are no records to load. Its
    // first write creates the node.
    EXPECT_TRUE(c.records.empty());
    ASSERT_EQ(ProfWriteRecord(c, 0, Tp(kProfBackTp, u"INS", 20.0, kProfLevel)), 0);
    EXPECT_EQ(c.runs[0].tps[1].state, kTpStored);
    ProfObsContext loaded;
    // The entry in c already stands at index 1. Loading shows that the new node also lies between
    // the other two in the store.
    ASSERT_EQ(ProfLoadWork(loaded, 302, u"縦断観測", c.workNo), 0);
    ASSERT_EQ(loaded.runs[0].tps.size(), 3u);
    EXPECT_EQ(ProfText(loaded.runs[0].tps[1].name), u"INS");
    EXPECT_EQ(loaded.runs[0].tps[1].method, kProfLevel);
    EXPECT_EQ(ProfText(loaded.runs[0].tps[2].name), u"T2");
}

TEST_F(WorkRecordTest, AHundredAndOneTpsLoadAsAHundred) {
    ASSERT_EQ(ProfSaveWork(c, u"LONG"), 0);
    // The TPs are written through the JDb calls because ProfAppendTp adds none beyond 100.
    const JDbNodeLoc run = c.runs[1].node;
    for (int i = 0; i < 101; ++i) {
        JDbNodeLoc tp{};
        ASSERT_EQ(JDbNode0add(run.part, run.node, run.slot, &tp), 0);
        int at = -1;
        const ProfObsRecord r = Tp(kProfBackBm, u"BM", 1.0);
        ASSERT_EQ(JDbData0add(tp.part, tp.node, tp.slot, &at, sizeof r, &r), 0);
        // Each TP gets one listed point, so the point count below shows that the point of the TP
        // left out is dropped too.
        const ProfObsRecord o = Obs(kProfStation, u"P", i, true);
        ASSERT_EQ(JDbData0add(tp.part, tp.node, tp.slot, &at, sizeof o, &o), 0);
    }
    ProfObsContext loaded;
    ASSERT_EQ(ProfLoadWork(loaded, 302, u"縦断観測", c.workNo), 0);
    EXPECT_EQ(loaded.runs[1].tps.size(), 100u);
    // The index is normally the TP count, which would be 100 here. It is held at 99, the last
    // valid entry, and ProfAdvanceTp below does not pass it either.
    EXPECT_EQ(loaded.runs[1].tpIndex, 99);
    EXPECT_EQ(loaded.runs[1].points.size(), 100u);
    loaded.run = kReturn;
    ProfTpEntry e;
    ProfAppendTp(loaded, e);
    EXPECT_EQ(loaded.runs[1].tps.size(), 100u);
    ProfAdvanceTp(loaded);
    EXPECT_EQ(ProfTpIndex(loaded), 99);
}

TEST_F(WorkRecordTest, ReturnListTakesStationsAndOffLinePointsOnly) {
    ASSERT_NO_FATAL_FAILURE(NewWithTp());
    // Expected in the list are No.0, OFF and No.1, in outbound order. CP, POLE and BM2 drop out by
    // type, and the last off-line point because it has no name.
    const ProfObsRecord outbound[] = {
        Obs(kProfStation, u"No.0", 0.0),         Obs(kProfChange, u"CP", 5.0),
        Obs(kProfOffLine, u"OFF", kProfNoValue), Obs(kProfPole, u"POLE", 3.0),
        Obs(kProfStation, u"No.1", 20.0),        Obs(kProfArrival, u"BM2", 33.5),
        Obs(kProfOffLine, u"", kProfNoValue),
    };
    int p = 1;
    for (const ProfObsRecord& r : outbound)
        ASSERT_EQ(ProfWriteRecord(c, p++, r), 0);
    c.run = kReturn;
    ProfLoadTpRecords(c);
    ASSERT_EQ(ProfWriteRecord(c, 0, Tp(kProfBackBm, u"BM2", 7.0)), 0);
    // A target counts as observed when the return run has it at the same distance: 20 plus 1e-9
    // still matches No.1, but 0.001 does not match No.0 at 0.
    ASSERT_EQ(ProfWriteRecord(c, 1, Obs(kProfStation, u"No.1", 20.0 + 1e-9)), 0);
    ASSERT_EQ(ProfWriteRecord(c, 2, Obs(kProfStation, u"No.0", 0.001)), 0); // off by 1 mm
    ProfBuildReturnList(c);
    ASSERT_EQ(c.returnList.size(), 3u);
    const std::u16string names[] = {u"No.0", u"OFF", u"No.1"};
    const uint32_t observed[] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        ProfDefStation d;
        ASSERT_EQ(ProfGetReturnEntry(c, i, &d), 0);
        EXPECT_EQ(ProfText(d.name), names[i]);
        EXPECT_EQ(d.observed, observed[i]) << i;
    }
    EXPECT_EQ(ProfGetReturnEntry(c, 3, nullptr), -1);
    // The arrival distance comes from the outbound BM2 record, the other one from the first
    // outbound TP, which the fixture puts at 12.
    EXPECT_DOUBLE_EQ(c.outboundArrivalDistance, 33.5);
    EXPECT_DOUBLE_EQ(c.outboundBmDistance, 12.0);
    // The return run's safety copies carry run 2.
    EXPECT_EQ(SafetyLog().back().bytes[1], 2);
}

TEST_F(WorkRecordTest, ResultsAndDefaultStations) {
    ASSERT_EQ(ProfSaveWork(c, u"R"), 0);
    ProfConnPoint p;
    for (int i = 0; i < 3; ++i) {
        ProfPutText(p.name, u"P" + std::u16string(1, u'0' + i));
        p.added = 10.0 * i;
        // Each index equals the current count, so these calls append. The write to index 1 below
        // replaces an entry instead.
        ASSERT_EQ(ProfPutConnPoint(c, i, p), 0);
    }
    p.added = 99.0;
    ASSERT_EQ(ProfPutConnPoint(c, 1, p), 0);
    // The second argument is the last index to keep: 1 leaves entries 0 and 1, and -1 further down
    // leaves none.
    ProfTrimConnPoints(c, 1);
    ProfObsContext loaded;
    ASSERT_EQ(ProfLoadWork(loaded, 302, u"縦断観測", c.workNo), 0);
    ASSERT_EQ(loaded.results.size(), 2u);
    ASSERT_EQ(ProfGetConnPoint(loaded, 1, &p), 0);
    EXPECT_DOUBLE_EQ(p.added, 99.0);
    EXPECT_EQ(ProfGetConnPoint(loaded, 2, &p), -1);
    ProfTrimConnPoints(loaded, -1);
    EXPECT_TRUE(loaded.results.empty());

    ProfDefStation d;
    ProfPutText(d.name, u"No.1");
    d.added = 20.0;
    ASSERT_EQ(ProfPutDefStation(c, 0, d), 0);
    d.observed = 1;
    // Writing index 0 again replaces the station, and the flag read back below comes from this
    // second write.
    ASSERT_EQ(ProfPutDefStation(c, 0, d), 0);
    ProfDefStation back;
    ASSERT_EQ(ProfGetDefStation(c, 0, &back), 0);
    EXPECT_EQ(back.observed, 1u);
    // A block of another length is not read as a default station.
    int at = -1;
    const char other[24] = {};
    ASSERT_EQ(JDbData0add(c.defNode.part, c.defNode.node, c.defNode.slot, &at, sizeof other, other), 0);
    // Enters the block in the table by hand, so that index 1 exists and the -1 below comes from
    // the block's length, not from the index.
    c.defs.push_back({kSlotIndex, at});
    EXPECT_EQ(ProfGetDefStation(c, 1, &back), -1);
}

} // namespace
} // namespace olza::profobs
