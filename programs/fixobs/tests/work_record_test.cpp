// The work records of program 360 against the real store: creating, the station and backsight
// records, check points with gaps, copying chosen data, the safety log, and refused writes that
// must leave neither a safety copy nor a wrong index.

#include "programs/fixobs/tests/store_fixture.h"

#include "platform/kernel/time.h"

namespace olza::fixobs {
namespace {

using records::FixCondRecord;
using records::FixPointRecord;
using records::FixStationRecord;

// Gives the tests two views of the points: StoredOrder walks the child node in the store,
// IndexOrder reads the index in memory. Comparing them shows an index that has drifted from the
// records.
class WorkRecordTest : public FixStoreTest {
protected:
    // Station 1 stored under a new work record of the mode.
    void NewWithStation(int mode, int station = 1) {
        // The mode has to be set first, because FixCreateWork stores it as the first root item.
        FixSetMode(s, mode);
        ASSERT_EQ(FixCreateWork(s, u"W1"), 0);
        FixStationRecord st;
        // Returns 1 because a new record has just its mode and reference number; the station still
        // comes back filled with defaults.
        ASSERT_EQ(FixReadStation(s, &st), 1);
        st.stationPoint = station;
        st.instrumentHeight = 1.5;
        ASSERT_EQ(FixWriteStation(s, st), 0);
    }

    // Reference and observed coordinates differ by 0.01, so a test can tell which of them was
    // copied. The reflector value is ten times the point number, and face 0 has distanceMeasured 0
    // so that a reset to 1 shows.
    static FixPointRecord Point(int no, double x = 0) {
        FixPointRecord r;
        r.pointNo = no;
        r.reflectorMm = no * 10;
        r.reference = {1, {}, x, x + 1, x + 2};
        r.observed = {1, {}, x + 0.01, x + 1.01, x + 2.01};
        r.status = records::kFixStatusComplete;
        r.face[0].observed = 1;
        r.face[0].horizontal = 12.3456;
        r.face[0].distanceMeasured = 0;
        r.meanSlope = 5;
        r.dx = 0.01;
        return r;
    }

    // The point numbers of the child node in stored order.
    std::vector<int> StoredOrder() const {
        std::vector<int> out;
        int p = -1;
        if (JDbData0top(s.child.part, s.child.node, s.child.slot, &p) != 0)
            return out;
        FixPointRecord r;
        // Each successful read moves p on to the next item, and the read after the last one ends
        // the loop.
        while (JDbData0get(s.child.part, s.child.node, s.child.slot, &p, sizeof r, &r) == 0)
            out.push_back(r.pointNo);
        return out;
    }

    // An open gap counts as an entry and shows up as point number 0, so the result matches
    // StoredOrder only once gaps are filled or deleted.
    std::vector<int> IndexOrder() const {
        std::vector<int> out;
        for (int i = 0; i < s.count; ++i)
            out.push_back(s.index[static_cast<size_t>(i)].pointNo);
        return out;
    }

    // Counts the data items of the root; the child node with the points is not among them. Returns
    // -1 if the part has no root.
    int RootItems(int number) const {
        JDbNodeLoc root{};
        // Uses slot 3 because the code under test searches with slots 0, 1 and 2, and its
        // locations must stay as they are.
        if (JDbNode0serch(3, &root, 2, number, u"") != 0)
            return -1;
        return JDbData0cnt(root.part, root.node, root.slot);
    }
};

// A point can be stored with no station: the root then holds just the mode and the reference
// number.
TEST_F(WorkRecordTest, ModeOneRecordHasTwoRootItemsAndNoStation) {
    FixSetMode(s, 1);
    s.selectedData = 0;
    ASSERT_EQ(FixCreateWork(s, u"IMPORT"), 0);
    ASSERT_EQ(FixWritePoint(s, 0, Point(5), 0), 0);
    EXPECT_EQ(RootItems(s.workNo), 2);
    WCHAR name[260] = {}, title[260] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(s.workNo, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"IMPORT");
    EXPECT_EQ(program, 360);
    EXPECT_EQ(std::u16string(title), u"基準座標取込");
    EXPECT_EQ(value, 1);

    const int number = s.workNo;
    // Changed after the record was stored, so the 1.25 expected below must come from the flags and
    // not from the store.
    s.flags.fs = 1.25;
    ASSERT_EQ(FixLoadWork(s, number), 0);
    EXPECT_EQ(s.mode, 1);
    EXPECT_EQ(s.openedWithWork, 1);
    EXPECT_EQ(s.count, 1);
    // No settings stored: the conditions of a fresh record are 2 faces, 2 distances, direction set.
    EXPECT_EQ(s.cond.faceCount, 2);
    EXPECT_EQ(s.cond.distanceCount, 2);
    EXPECT_EQ(s.cond.backsightSet, 1);
    FixStationRecord st;
    // Two root items are fewer than the four needed for a station, so the result is 1 and the
    // record holds defaults with an unset date.
    EXPECT_EQ(FixReadStation(s, &st), 1);
    EXPECT_EQ(st.stationPoint, 0);
    EXPECT_EQ(st.benchmarkTargetHeight, 1.25);
    EXPECT_EQ(st.year, 0);
}

TEST_F(WorkRecordTest, SecondStationWriteOverwritesInPlaceKeepingConditionsAndDate) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    ASSERT_NO_FATAL_FAILURE(NewWithStation(0));
    // The first station write adds two items, the conditions and the station, after the mode and
    // the reference number.
    EXPECT_EQ(RootItems(s.workNo), 4);
    FixStationRecord st;
    ASSERT_EQ(FixReadStation(s, &st), 0);
    EXPECT_EQ(st.year, now.wYear);
    EXPECT_EQ(st.month, now.wMonth);
    EXPECT_EQ(st.day, now.wDay);

    // Other settings later do not change the frozen conditions.
    SetAppJkn(360, u"AngCnt", u"0");
    st.stationPoint = 9;
    st.instrumentHeight = 1.7;
    st.year = 1999;
    ASSERT_EQ(FixWriteStation(s, st), 0);
    EXPECT_EQ(RootItems(s.workNo), 4);
    // Loading first takes the conditions from the settings and then replaces them with the stored
    // item, so the two faces expected next come from the record.
    ASSERT_EQ(FixLoadWork(s, s.workNo), 0);
    EXPECT_EQ(s.cond.faceCount, 2);
    EXPECT_EQ(s.stationPoint, 9);
    FixStationRecord again;
    ASSERT_EQ(FixReadStation(s, &again), 0);
    EXPECT_EQ(again.instrumentHeight, 1.7);
    EXPECT_EQ(again.year, 1999); // an overwrite stores what it is given, the first date stays with the caller
}

TEST_F(WorkRecordTest, BacksightStoredOnceThenOverwritten) {
    ASSERT_NO_FATAL_FAILURE(NewWithStation(0));
    FixPointRecord b;
    // With four root items there is no backsight yet: the result is 1 and both faces take their
    // distance flag from kousiSD.
    ASSERT_EQ(FixReadBacksight(s, &b), 1);
    EXPECT_EQ(b.kind, 0);
    EXPECT_EQ(b.face[0].distanceMeasured, 1); // KousiSD
    s.flags.kousiSD = 0;                      // the backsight without distances
    FixPointRecord without;
    ASSERT_EQ(FixReadBacksight(s, &without), 1);
    EXPECT_EQ(without.face[0].distanceMeasured, 0);
    EXPECT_EQ(without.face[1].distanceMeasured, 0);
    s.flags.kousiSD = 1;
    b.pointNo = 2;
    ASSERT_EQ(FixWriteBacksight(s, b), 0);
    b.pointNo = 3;
    ASSERT_EQ(FixWriteBacksight(s, b), 0);
    // Five and not six: the second write found the stored backsight and replaced it.
    EXPECT_EQ(RootItems(s.workNo), 5);
    ASSERT_EQ(FixLoadWork(s, s.workNo), 0);
    EXPECT_EQ(s.backsightPoint, 3);
}

TEST_F(WorkRecordTest, GapInsertLandsBeforeItsFollowerAndGapDeleteTouchesNothing) {
    ASSERT_NO_FATAL_FAILURE(NewWithStation(0));
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(FixWritePoint(s, i, Point(10 + i), 1), 0);
    // The entries are now 10, gap, 11, 12, and the return value is the new count. Nothing has
    // reached the store yet.
    EXPECT_EQ(FixOpenSlot(s, 1), 4);
    // The next stored entry after the gap is point 11, so 99 is inserted before that record.
    ASSERT_EQ(FixWritePoint(s, 1, Point(99), 1), 0);
    EXPECT_EQ(StoredOrder(), (std::vector<int>{10, 99, 11, 12}));
    EXPECT_EQ(IndexOrder(), StoredOrder());

    EXPECT_EQ(FixOpenSlot(s, 0), 5);
    // Deleting a gap just closes up the index, since no record stands behind it.
    EXPECT_EQ(FixDeletePoint(s, 0), 0);
    EXPECT_EQ(StoredOrder(), (std::vector<int>{10, 99, 11, 12}));
    EXPECT_EQ(IndexOrder(), StoredOrder());

    // A gap at the end appends.
    EXPECT_EQ(FixOpenSlot(s, 4), 5);
    ASSERT_EQ(FixWritePoint(s, 4, Point(50), 0), 0);
    // Entry 2 is point 11. Its data index was taken before 99 was inserted and must still name the
    // same record.
    EXPECT_EQ(FixDeletePoint(s, 2), 0);
    EXPECT_EQ(StoredOrder(), (std::vector<int>{10, 99, 12, 50}));
    EXPECT_EQ(IndexOrder(), StoredOrder());

    // Reloading gives the same index.
    const auto before = IndexOrder();
    // The reload throws the index away and rebuilds it from the child node, so agreement here
    // shows that the edited index was right.
    ASSERT_EQ(FixLoadWork(s, s.workNo), 0);
    EXPECT_EQ(IndexOrder(), before);
    FixPointRecord r;
    ASSERT_EQ(FixReadPoint(s, 3, &r), 0);
    EXPECT_EQ(r.pointNo, 50);
    // The index value is the reflector value, 50 * 10 for point 50.
    EXPECT_EQ(s.index[3].value, 500);
    // Entry 4 is just past the four stored points and empty; 900 is outside the index range, which
    // read and write refuse before they call the store.
    EXPECT_EQ(FixReadPoint(s, 4, &r), 1);
    EXPECT_EQ(FixReadPoint(s, 900, &r), 1);
    EXPECT_EQ(FixWritePoint(s, 900, Point(1), 1), 1);
}

TEST_F(WorkRecordTest, SafetyLogCarriesConditionsStationBacksightAndPointsInOrder) {
    s.selectedData = 0;
    ASSERT_NO_FATAL_FAILURE(NewWithStation(0, 4));
    FixPointRecord b;
    FixReadBacksight(s, &b);
    b.pointNo = 2;
    b.status = records::kFixStatusComplete;
    ASSERT_EQ(FixWriteBacksight(s, b), 0);
    ASSERT_EQ(FixWritePoint(s, 0, Point(7), 1), 0);
    ASSERT_EQ(FixWritePoint(s, 1, Point(8), 0), 0); // flag 0: no copy
    const auto log = SafetyLog();
    // The first station write logs two blocks, conditions and station; the backsight and point 7
    // add one each.
    ASSERT_EQ(log.size(), 4u);
    // kind, mode, then the record: conditions at 12 after the reference data number.
    EXPECT_EQ(std::vector<uint8_t>(log[0].begin(), log[0].begin() + 24),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0}));
    // The record starts at byte 8, after two four-byte fields for kind and mode; here its first
    // field is station point 4.
    EXPECT_EQ(std::vector<uint8_t>(log[1].begin(), log[1].begin() + 12),
              (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}));
    // In the point record byte 8 is its own kind, 0 for a backsight and 1 for a check point, byte
    // 9 the status, and the point number starts at byte 12.
    EXPECT_EQ(std::vector<uint8_t>(log[2].begin(), log[2].begin() + 16),
              (std::vector<uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(log[3].begin(), log[3].begin() + 16),
              (std::vector<uint8_t>{3, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 7, 0, 0, 0}));
    // 88 is the 8 bytes of kind and mode plus the 80 of the station record.
    for (size_t i = 88; i < 248; ++i) // past the 80-byte station record nothing is carried
        ASSERT_EQ(log[1][i], 0) << i;
}

// A copy the safety log refuses is told once a run: crash recovery is off from then on, and the
// stores themselves go on.
TEST_F(WorkRecordTest, ARefusedSafetyCopyIsToldOnce) {
    std::vector<int> told;
    s.safety.show = [&told](int code) { told.push_back(code); };
    s.safety.Start(false);
    ASSERT_NO_FATAL_FAILURE(NewWithStation(0, 4));
    EXPECT_TRUE(told.empty());
    // With the log ended, both copies below are refused, yet the message list must grow by one
    // entry.
    VigilancyEnd();
    ASSERT_EQ(FixWritePoint(s, 0, Point(7), 1), 0);
    ASSERT_EQ(FixWritePoint(s, 1, Point(8), 1), 0);
    EXPECT_EQ(told, std::vector<int>{kVigilancyCannotOpen});
    EXPECT_EQ(writeErrors, 0) << "the work record took both";

    // A run whose start already told of the safety log: nothing more.
    told.clear();
    s.safety.Start(true);
    ASSERT_EQ(FixWritePoint(s, 2, Point(9), 1), 0);
    EXPECT_TRUE(told.empty());
    // Started again because TearDown ends the log.
    ASSERT_EQ(VigilancyStt(nullptr, 360, u"定点観測", 0), 0);
}

// Covers the three writers in turn: after a refused write the state, the index and the safety log
// must look as they did before it.
TEST_F(WorkRecordTest, RefusedWritesLeaveNoSafetyCopy) {
    FixSetMode(s, 0);
    ASSERT_EQ(FixCreateWork(s, u"W1"), 0);
    FixStationRecord st;
    FixReadStation(s, &st);
    st.stationPoint = 1;
    // Makes a file operation fail as if the disk were full. The conditions are the first item to
    // be added, so neither they nor the station get stored.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_NE(FixWriteStation(s, st), 0);
    file_ops::reset();
    EXPECT_EQ(writeErrors, 1);
    // The state takes over the station point after a successful write, so it keeps its old value
    // here.
    EXPECT_EQ(s.stationPoint, 0);
    EXPECT_TRUE(SafetyLog().empty());

    // The same write goes through once the failure is lifted and leaves two copies, which are the
    // baseline for the refusals below.
    ASSERT_EQ(FixWriteStation(s, st), 0);
    const size_t copies = SafetyLog().size();
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_NE(FixWritePoint(s, 0, Point(7), 1), 0);
    FixPointRecord b;
    FixReadBacksight(s, &b);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_NE(FixWriteBacksight(s, b), 0);
    file_ops::reset();
    // One error each for the station, the point and the backsight.
    EXPECT_EQ(writeErrors, 3);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.index[0].state, kEntryEmpty);
    EXPECT_EQ(SafetyLog().size(), copies);
}

TEST_F(WorkRecordTest, FailedDeleteKeepsTheEntryAndShowsTheWriteError) {
    ASSERT_NO_FATAL_FAILURE(NewWithStation(0));
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(FixWritePoint(s, i, Point(10 + i), 0), 0);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_NE(FixDeletePoint(s, 1), 0);
    file_ops::reset();
    EXPECT_EQ(writeErrors, 1);
    // Both lists still hold 10, 11 and 12, because the entry is removed only after the store has
    // deleted the record.
    EXPECT_EQ(IndexOrder(), StoredOrder());
    // A later write at entry 1 still overwrites the record it names.
    ASSERT_EQ(FixWritePoint(s, 1, Point(21), 0), 0);
    EXPECT_EQ(StoredOrder(), (std::vector<int>{10, 21, 12}));
    EXPECT_EQ(FixDeletePoint(s, 1), 0);
    EXPECT_EQ(StoredOrder(), (std::vector<int>{10, 12}));
    EXPECT_EQ(IndexOrder(), StoredOrder());
    FixDeleteAllPoints(s);
    EXPECT_EQ(s.count, 0);
    EXPECT_TRUE(StoredOrder().empty());
}

TEST_F(WorkRecordTest, CopyingModeTwoDataTurnsObservedIntoReference) {
    ASSERT_NO_FATAL_FAILURE(NewWithStation(2));
    FixPointRecord b;
    FixReadBacksight(s, &b);
    b.pointNo = 2;
    ASSERT_EQ(FixWriteBacksight(s, b), 0);
    ASSERT_EQ(FixWritePoint(s, 0, Point(7, 100), 0), 0);
    ASSERT_EQ(FixWritePoint(s, 1, Point(8, 200), 0), 0);
    const int source = s.workNo;

    // Leaves the source record, so that the copy gets a part of its own. It also sets selectedData
    // to 0, which is why the source is chosen after this call.
    FixLoadWork(s, 0);
    FixSetMode(s, 2);
    s.selectedData = source;
    // Returns 0 because the settings have not changed since the source was made, so its backsight
    // has enough faces and distances to be taken over.
    ASSERT_EQ(FixCopyHeader(s), 0);
    EXPECT_NE(s.workNo, source);
    EXPECT_EQ(s.backsightPoint, 2);
    EXPECT_EQ(s.workName, FixDateText());
    ASSERT_EQ(FixCopyPoints(s), 0);
    ASSERT_EQ(s.count, 2);
    FixPointRecord r;
    ASSERT_EQ(FixReadPoint(s, 1, &r), 0);
    EXPECT_EQ(r.pointNo, 8);
    EXPECT_EQ(r.status, records::kFixStatusNone);
    // The source point was observed at 200 + 0.01, and that value is now the reference; z follows
    // as 202 + 0.01.
    EXPECT_EQ(r.reference.x, 200.01);
    EXPECT_EQ(r.reference.z, 202.01);
    EXPECT_EQ(r.observed.valid, 0);
    EXPECT_EQ(r.face[0].observed, 0);
    EXPECT_EQ(r.face[0].horizontal, 0);
    EXPECT_EQ(r.face[0].distanceMeasured, 1);
    EXPECT_EQ(r.meanSlope, 0);
    EXPECT_EQ(r.dx, 0);
    // The reflector value, 8 * 10, is not a measurement and survives the copy.
    EXPECT_EQ(r.reflectorMm, 80);

    // Mode-0 data keeps its reference coordinates; a new mode-2 record takes them over when its
    // station is confirmed.
    FixLoadWork(s, 0);
    ASSERT_NO_FATAL_FAILURE(NewWithStation(0));
    ASSERT_EQ(FixWritePoint(s, 0, Point(7, 100), 0), 0);
    const int mode0 = s.workNo;
    FixLoadWork(s, 0);
    // Chosen after the load, which clears it, and before the new record is created, which stores
    // it as the reference number.
    s.selectedData = mode0;
    ASSERT_NO_FATAL_FAILURE(NewWithStation(2));
    ASSERT_EQ(FixCopyPoints(s), 0);
    ASSERT_EQ(FixReadPoint(s, 0, &r), 0);
    // 100 and not 100.01: observed coordinates replace the reference just for a mode-2 source.
    EXPECT_EQ(r.reference.x, 100);
}

TEST_F(WorkRecordTest, FewerFacesThanTheSettingsGiveNoBacksight) {
    SetAppJkn(360, u"AngCnt", u"0");
    // FixWriteStation stores the conditions held in the state, and loading is what takes them from
    // the settings, so the load has to follow the changed setting.
    FixLoadWork(s, 0);
    ASSERT_NO_FATAL_FAILURE(NewWithStation(0));
    FixPointRecord b;
    FixReadBacksight(s, &b);
    b.pointNo = 2;
    ASSERT_EQ(FixWriteBacksight(s, b), 0);
    const int source = s.workNo;
    SetAppJkn(360, u"AngCnt", u"1");
    FixLoadWork(s, 0);
    FixSetMode(s, 2);
    s.selectedData = source;
    // The source has one face and the settings now ask for two, so the header is copied without
    // its backsight and the result is -1.
    EXPECT_EQ(FixCopyHeader(s), -1);
    EXPECT_EQ(RootItems(s.workNo), 4);
    EXPECT_EQ(s.cond.faceCount, 2);
    FixPointRecord none;
    EXPECT_EQ(FixReadBacksight(s, &none), 1);
}

TEST_F(WorkRecordTest, AllNumbersUsedIsAWriteErrorAndTouchesNoRecord) {
    // Fills the whole number range with parts of another program, so that no free number is left.
    for (int n = 1; n <= 999; ++n)
        ASSERT_EQ(JDbPart0add(2, n, u"X", 31, u"other", 1), 0) << n;
    FixSetMode(s, 0);
    EXPECT_EQ(FixCreateWork(s, u"NEW"), 1);
    EXPECT_EQ(writeErrors, 1);
    // The work number is set after a part has been added, so the refusal leaves it at 0.
    EXPECT_EQ(s.workNo, 0);
    WCHAR name[260] = {}, title[260] = {};
    int program = 0, value = 0;
    // Adding a part under a used number replaces its name, as renaming a work record does, so an
    // unchanged name and program show that these parts were left alone.
    for (int n : {1, 500, 999}) {
        ASSERT_EQ(JDbPart0inf(n, name, &program, title, &value), 0);
        EXPECT_EQ(std::u16string(name), u"X");
        EXPECT_EQ(program, 31);
    }
}

} // namespace
} // namespace olza::fixobs
