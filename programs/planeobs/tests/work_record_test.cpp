// The work record against the real store: first save, stations, the store rules of observations,
// reopening, and refused writes that must leave no trace in the tables or the safety log.

#include "programs/planeobs/tests/program_fixture.h"
#include "programs/planeobs/work_record.h"

#include "outside/VIGILANC/vigilanc.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/sync_recorder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

namespace olza::planeobs {
namespace {

// Keeps a work record on real stores, with the safety log open and both error callbacks wired to
// counters. A test can therefore tell a refused store, counted in writeErrors, from a refused
// safety copy, whose code lands in safetyErrors.
class WorkRecordTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenStores());
        // The log has to be open before a station or observation is stored. Otherwise
        // CopyToSafetyLog gets an error code for every copy, and safetyErrors fills up in tests
        // that expect none.
        ASSERT_EQ(VigilancyStt(nullptr, 31, u"平面観測", 0), 0);
        // Two known points 100 apart in X. The append returns the index (0, then 1), and
        // coordinates are set by that index, while the work record looks points up by number (1
        // and 2).
        ASSERT_EQ(JZaAppendNoName(1, u"A1"), 0);
        ASSERT_EQ(JZaPutXY(0, 1000.0, 2000.0), 0);
        ASSERT_EQ(JZaAppendNoName(2, u"B2"), 1);
        ASSERT_EQ(JZaPutXY(1, 1100.0, 2000.0), 0);
        wr.onWriteError = [this] { ++writeErrors; };
        wr.onSafetyError = [this](int code) { safetyErrors.push_back(code); };
        wr.Open(31, u"平面観測", 0);
    }
    void TearDown() override {
        // Clears an injected fault first, also when a failed ASSERT left the test early, so that
        // closing the log and the base fixture run on working file operations.
        file_ops::reset();
        VigilancyEnd();
        DeviceTest::TearDown();
    }

    // Every 96-byte block of program 31 in the safety log, in writing order.
    static std::vector<std::array<uint8_t, 96>> SafetyLog() {
        std::vector<std::array<uint8_t, 96>> out;
        // The window spans 2000 to 2099, so blocks stamped with the device's current time fall
        // inside it. The last argument limits the reading to program 31.
        VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, 31);
        std::array<uint8_t, 250> buf{};
        // The return value is the block length. The first result other than 96, whether end or
        // error, stops the loop, so a block of another size would also cut the list short.
        while (VigilancyRead(nullptr, nullptr, nullptr, nullptr, nullptr, buf.data()) == 96) {
            std::array<uint8_t, 96> r;
            std::memcpy(r.data(), buf.data(), 96);
            out.push_back(r);
        }
        return out;
    }

    // Stores station 1 with backsight 2 as the first station.
    void StoreStation() {
        ASSERT_EQ(wr.FirstSave(u"W1"), 0);
        StationRecord st;
        // The entry is still empty, so ReadStation returns 0 and fills the record with the
        // defaults for a new station. Only the point and the height are then replaced.
        wr.ReadStation(0, &st);
        st.stationPoint = 1;
        st.instrumentHeight = 1.5;
        ASSERT_EQ(wr.WriteStation(0, st), 1);
        // SetNode hangs new set nodes under currentStation, so it must name the stored station
        // before the first observation. The load then clears the entries, the set nodes and the
        // serial counter, and finds 0 observations.
        wr.currentStation = 0;
        ASSERT_EQ(wr.LoadStationObservations(0), 0);
    }

    // Height, attribute and prism constant are all nonzero, so a test can see where
    // WriteObservation clears them.
    ObservationRecord Obs(int kind, int face, int no, double ha, double va, double sd1 = 0, double sd2 = 0) {
        ObservationRecord r = Observation(kind, 0, face, no, ha, va, sd1, sd2);
        r.targetHeight = 1.6;
        r.attribute = 5;
        r.prismConstant = -30;
        return r;
    }

    // The records of a set node as stored.
    std::vector<ObservationRecord> SetRecords(int set) {
        std::vector<ObservationRecord> out;
        if (!wr.setNodeExists[static_cast<size_t>(set)])
            return out;
        JDbNodeLoc n = wr.setNodes[static_cast<size_t>(set)];
        // JDbData0top gives the first position and each JDbData0get moves it on, so the records
        // come back in stored order. A node without records gives an empty list.
        int p = -1;
        if (JDbData0top(n.part, n.node, n.slot, &p) != 0)
            return out;
        ObservationRecord r;
        while (JDbData0get(n.part, n.node, n.slot, &p, 96, &r) == 0)
            out.push_back(r);
        return out;
    }

    WorkRecord wr;
    int writeErrors = 0;
    std::vector<int> safetyErrors;
};

TEST_F(WorkRecordTest, FirstSaveRegistersAndRenames) {
    ASSERT_EQ(wr.FirstSave(u"W1"), 0);
    int number = wr.number;
    ASSERT_GE(number, 1);
    WCHAR name[260], title[260];
    int owner = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(number, name, &owner, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"W1");
    EXPECT_EQ(owner, 31);
    EXPECT_EQ(value, 1);
    // The second call finds the root node of the existing record and takes the rename path: the
    // number stays, and owner and value are passed back unchanged.
    ASSERT_EQ(wr.FirstSave(u"W2"), 0);
    EXPECT_EQ(wr.number, number);
    ASSERT_EQ(JDbPart0inf(number, name, &owner, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"W2");
}

TEST_F(WorkRecordTest, FirstSaveNeverTakesOverAnotherProgramsRecord) {
    // Every number from 1 to 999 belongs to program 40, so none is left to hand out. FirstSave
    // must report once, return 1 and leave number at 0.
    for (int n = 1; n <= 999; ++n)
        ASSERT_EQ(JDbPart0add(0, n, u"other", 40, u"x", 0), 0);
    EXPECT_EQ(wr.FirstSave(u"W1"), 1);
    EXPECT_EQ(writeErrors, 1);
    EXPECT_EQ(wr.number, 0);
    for (int n : {1, 500, 999}) {
        WCHAR name[260], title[260];
        int owner = 0, value = 0;
        ASSERT_EQ(JDbPart0inf(n, name, &owner, title, &value), 0);
        EXPECT_EQ(owner, 40) << n;
    }
}

TEST_F(WorkRecordTest, FirstStationFreezesTheConditionsAndReopens) {
    // The counts are read in Open, so the setting has to change before it. StoreStation then
    // writes the conditions record together with the first station.
    SetIntJkn(u"Htuikai0", 3);
    wr.Open(31, u"平面観測", 0);
    StoreStation();
    // One block only: the conditions record goes into the store in the same call but is not copied
    // to the log.
    ASSERT_EQ(SafetyLog().size(), 1u);
    EXPECT_EQ(SafetyLog()[0][0], kKindStation);
    SetIntJkn(u"Htuikai0", 1); // later changes do not reach a work record that has a station
    WorkRecord again;
    again.Open(31, u"平面観測", wr.number);
    EXPECT_EQ(again.name, u"W1");
    EXPECT_EQ(again.stationCount, 1);
    EXPECT_EQ(again.stations[0].stationPoint, 1);
    EXPECT_EQ(again.currentStation, 1) << "a new station after the last, though it has no end time";
    EXPECT_EQ(again.conditionsKind, kKindConditions);
    // Open first fills the counts from the settings, which now say 1, and then lays the stored
    // conditions record over them, which says 3.
    EXPECT_EQ(again.ctx.conditions.types[0].sets, 3);
    StationRecord st;
    ASSERT_EQ(again.ReadStation(0, &st), 1);
    EXPECT_EQ(st.instrumentHeight, 1.5);
    EXPECT_NE(st.start[1], 0); // month stamped
}

TEST_F(WorkRecordTest, RefusedStationStoreLeavesNoTrace) {
    ASSERT_EQ(wr.FirstSave(u"W1"), 0);
    StationRecord st;
    wr.ReadStation(0, &st);
    st.stationPoint = 1;
    // The injected ENOSPC makes the store refuse the new station. WriteStation must return before
    // it touches the entry, the count or the log.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(wr.WriteStation(0, st), -1);
    file_ops::reset();
    EXPECT_EQ(writeErrors, 1);
    EXPECT_EQ(wr.stationCount, 0);
    EXPECT_EQ(wr.stations[0].kind, kEntryEmpty);
    EXPECT_TRUE(SafetyLog().empty());
}

TEST_F(WorkRecordTest, StoreRulesByFaceStepAndNumber) {
    // Type 0 asks for 2 sets and a distance count of 2, so its second distance is kept. Set before
    // StoreStation, because the first station writes these conditions to the store.
    wr.ctx.conditions.types[0] = {2, 1, 2};
    wr.ctx.conditions.types[1] = {0, 0, 0};
    StoreStation();
    struct Step {
        ObservationRecord in;
        int kind;          // as stored
        int distanceFlag;  // as stored
        double sd2;        // as stored
        double height;     // as stored
        int prismConstant; // as stored
    } steps[] = {
        {Obs(kKindBacksight, 0, 2, 0.0, 90.0, 100.0, 100.001), kKindBacksight, 1, 100.001, 1.6, -30},
        {Obs(kKindTarget, 0, 3, 60.0, 88.0, 50.0, 50.001), kKindTarget, 1, 50.001, 1.6, -30},
        // A target at face step 1 with the backsight's number is the backsight.
        {Obs(kKindTarget, 1, 2, 180.0, 270.0, 100.0), kKindBacksight, 1, 0, 0, -30},
        // A backsight at face step 1 with another number is a target.
        {Obs(kKindBacksight, 1, 3, 240.0, 272.0), kKindTarget, 0, 0, 0, 0},
        // Above face step 1 no distances are kept.
        {Obs(kKindBacksight, 2, 2, 270.0, 270.0, 100.0), kKindBacksight, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wr.WriteObservation(0, static_cast<int>(i), steps[i].in), static_cast<int>(i + 1));
    }
    // A record goes to set node faceStep / 2: steps 0, 0, 1 and 1 land in node 0, and step 2 lands
    // in node 1. That gives 4 and 1 records.
    std::vector<ObservationRecord> set1 = SetRecords(0), set2 = SetRecords(1);
    ASSERT_EQ(set1.size(), 4u);
    ASSERT_EQ(set2.size(), 1u);
    set1.push_back(set2[0]);
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(set1[i].kind, steps[i].kind);
        EXPECT_EQ(set1[i].faceStep, steps[i].in.faceStep);
        EXPECT_EQ(set1[i].distanceFlag, steps[i].distanceFlag);
        EXPECT_EQ(set1[i].sd2, steps[i].sd2);
        EXPECT_EQ(set1[i].targetHeight, steps[i].height);
        EXPECT_EQ(set1[i].prismConstant, steps[i].prismConstant);
        EXPECT_EQ(set1[i].attribute, steps[i].in.faceStep == 0 ? 5 : 0);
        // Serials run through the whole station and do not start again with the second set, so the
        // fifth record has serial 5.
        EXPECT_EQ(set1[i].serial, static_cast<int>(i + 1));
    }
    // Station record, then every measured observation, in order.
    std::vector<std::array<uint8_t, 96>> log = SafetyLog();
    ASSERT_EQ(log.size(), 6u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(std::memcmp(log[i + 1].data(), &set1[i], 96), 0) << i;
    EXPECT_EQ(wr.backsightPoint, 2);
    // Set by the backsight at face step 0, which had a distance. The later backsight at step 2
    // lost its distance but must not change this flag.
    EXPECT_TRUE(wr.settings.sflgKousi);
}

TEST_F(WorkRecordTest, SecondDistanceNeedsADistanceCount) {
    wr.ctx.conditions.types[1] = {0, 0, 0};
    StoreStation();
    ObservationRecord r = Obs(kKindTarget, 0, 7, 10.0, 90.0, 20.0, 20.002);
    // Type 1 has a distance count of 0, so at face step 0 sd2 is cleared while sd1 stays.
    r.pointType = 1;
    ASSERT_EQ(wr.WriteObservation(0, 0, r), 1);
    EXPECT_EQ(SetRecords(0)[0].sd2, 0.0);
    EXPECT_EQ(SetRecords(0)[0].sd1, 20.0);
}

TEST_F(WorkRecordTest, RefusedObservationWriteLeavesNoTrace) {
    StoreStation();
    ASSERT_EQ(wr.WriteObservation(0, 0, Obs(kKindBacksight, 0, 2, 0.0, 90.0, 100.0)), 1);
    size_t logged = SafetyLog().size();
    // An add, then a rewrite of the stored one.
    for (int entry : {1, 0}) {
        SCOPED_TRACE(entry);
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        EXPECT_EQ(wr.WriteObservation(0, entry, Obs(kKindTarget, 0, 3, 60.0, 88.0, 50.0)), -1);
        file_ops::reset();
        EXPECT_EQ(wr.ctx.entries.size(), 1u);
        EXPECT_EQ(wr.ctx.entries[0].kind, kKindBacksight);
        EXPECT_EQ(SafetyLog().size(), logged);
    }
    EXPECT_EQ(writeErrors, 2);
    // The counter rises only after the store has accepted a record, so a refused add uses up no
    // serial.
    EXPECT_EQ(wr.serial, 1);
}

TEST_F(WorkRecordTest, ARefusedSafetyLogCopyIsReported) {
    // Both records the log takes, the station and an observation, stored while the log is shut.
    ASSERT_EQ(wr.FirstSave(u"W1"), 0);
    // With the log closed, WriteStation still returns the new count. The failed copy shows only
    // through onSafetyError, once per record.
    VigilancyEnd();
    StationRecord st;
    wr.ReadStation(0, &st);
    st.stationPoint = 1;
    ASSERT_EQ(wr.WriteStation(0, st), 1);
    EXPECT_EQ(safetyErrors, std::vector<int>{kVigilancyCannotOpen});
    wr.currentStation = 0;
    ASSERT_EQ(wr.LoadStationObservations(0), 0);
    ASSERT_EQ(wr.WriteObservation(0, 0, Obs(kKindBacksight, 0, 2, 0.0, 90.0, 100.0)), 1);
    EXPECT_EQ(safetyErrors, (std::vector<int>{kVigilancyCannotOpen, kVigilancyCannotOpen}));
    EXPECT_EQ(writeErrors, 0); // the store itself took both
    ASSERT_EQ(VigilancyStt(nullptr, 31, u"平面観測", 0), 0);
    ASSERT_EQ(wr.WriteObservation(0, 1, Obs(kKindTarget, 0, 3, 60.0, 88.0, 50.0)), 2);
    // With the log open again the third copy succeeds and adds no code to the two already there.
    EXPECT_EQ(safetyErrors.size(), 2u);
}

TEST_F(WorkRecordTest, EveryStoredRecordAndItsSafetyCopyAreOnTheDiskWhenTheCallReturns) {
    // A battery pulled after the screen moved on must not take what it reported stored: the
    // station, a backsight, a sighting and a rewritten sighting, each with its safety copy.
    ASSERT_EQ(wr.FirstSave(u"W1"), 0);
    auto& recorder = testkit::SyncRecorder::get();
    const std::function<void()> steps[] = {
        [&] {
            StationRecord st;
            wr.ReadStation(0, &st);
            st.stationPoint = 1;
            st.instrumentHeight = 1.5;
            ASSERT_EQ(wr.WriteStation(0, st), 1);
            wr.currentStation = 0;
            ASSERT_EQ(wr.LoadStationObservations(0), 0);
        },
        [&] { ASSERT_EQ(wr.WriteObservation(0, 0, Obs(kKindBacksight, 0, 2, 0.0, 90.0, 100.0)), 1); },
        [&] { ASSERT_EQ(wr.WriteObservation(0, 1, Obs(kKindTarget, 0, 3, 60.0, 88.0, 50.0)), 2); },
        [&] { ASSERT_EQ(wr.WriteObservation(0, 1, Obs(kKindTarget, 0, 3, 61.0, 88.0, 50.0)), 2); },
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        // Recording starts afresh for each step, so a late sync in one step cannot hide a missing
        // one in the step before.
        recorder.start(root());
        steps[i]();
        recorder.stop();
        EXPECT_EQ(recorder.not_durable(root()), std::vector<std::string>{});
        EXPECT_TRUE(recorder.synced_file_with("VIGILANC"));
    }
    // Four steps give four blocks: the rewritten sighting is appended as a further copy and does
    // not replace the earlier one.
    EXPECT_EQ(SafetyLog().size(), 4u);
}

TEST_F(WorkRecordTest, ReopenedStationListsTheSameEntries) {
    wr.ctx.conditions.types[0] = {2, 1, 2};
    StoreStation();
    wr.WriteObservation(0, 0, Obs(kKindBacksight, 0, 2, 0.0, 90.0, 100.0));
    wr.WriteObservation(0, 1, Obs(kKindTarget, 0, 3, 60.0, 88.0, 50.0));
    wr.WriteObservation(0, 2, Obs(kKindTarget, 1, 3, 240.0, 272.0));
    WorkRecord again;
    again.Open(31, u"", wr.number);
    // The entries are rebuilt from the set nodes alone, in stored order. The serial comes back as
    // the highest one found, here 3.
    ASSERT_EQ(again.LoadStationObservations(0), 3);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(again.ctx.entries[i].kind, wr.ctx.entries[i].kind);
        EXPECT_EQ(again.ctx.entries[i].pointNo, wr.ctx.entries[i].pointNo);
        EXPECT_EQ(again.ctx.entries[i].faceStep, wr.ctx.entries[i].faceStep);
        EXPECT_NEAR(again.ctx.entries[i].reduced, wr.ctx.entries[i].reduced, 1e-12);
    }
    EXPECT_EQ(again.serial, 3);
    EXPECT_EQ(again.backsightPoint, 2);
    // Open fills this one from the first record of the first set node. The member checked above it
    // comes from LoadStationObservations.
    EXPECT_EQ(again.stations[0].backsightPoint, 2);
}

TEST_F(WorkRecordTest, SetProgressionAndRemeasure) {
    wr.ctx.conditions.types[0] = {2, 1, 2};
    StoreStation();
    wr.WriteObservation(0, 0, Obs(kKindBacksight, 0, 2, 0.0, 90.0, 100.0));
    wr.WriteObservation(0, 1, Obs(kKindTarget, 0, 3, 60.0, 88.0, 50.0));
    // Type 0 wants 2 sets, but point 3 has been sighted only at face step 0. The next set needs a
    // target at steps 0 and 1.
    EXPECT_FALSE(wr.HasNextSet());
    wr.WriteObservation(0, 2, Obs(kKindTarget, 1, 3, 240.0, 272.0));
    wr.WriteObservation(0, 3, Obs(kKindBacksight, 1, 2, 180.0, 270.0));
    EXPECT_TRUE(wr.HasNextSet());
    EXPECT_TRUE(wr.AdvanceSet());
    EXPECT_EQ(wr.currentSet, 2);
    // From set 2 a further set would need a type with 3 sets, so currentSet goes back to 0.
    EXPECT_FALSE(wr.AdvanceSet()); // two sets only: back to set 1
    EXPECT_EQ(wr.currentSet, 0);
    wr.StartRemeasure(0);
    EXPECT_TRUE(wr.remeasure);
    std::vector<ObservationRecord> set1 = SetRecords(0);
    // The old records stay in the store under the old kinds, so the count is still 4.
    ASSERT_EQ(set1.size(), 4u);
    EXPECT_EQ(set1[0].kind, kKindOldBacksight);
    EXPECT_EQ(set1[1].kind, kKindOldTarget);
    RemeasureEntry next;
    ASSERT_TRUE(wr.NextRemeasure(&next));
    EXPECT_EQ(next.pointNo, 2);
    ObservationRecord again = Obs(kKindBacksight, 0, 2, 0.0, 90.0, 100.0);
    // The new backsight has the number, type and face step of the first list entry and marks it
    // done. The next one open is the target, point 3.
    ASSERT_EQ(wr.WriteObservation(0, 4, again), 5);
    ASSERT_TRUE(wr.NextRemeasure(&next));
    EXPECT_EQ(next.pointNo, 3);
}

TEST_F(WorkRecordTest, StationLimitsAndEndTime) {
    StoreStation();
    wr.WriteEndTime(0, false);
    StationRecord st;
    ASSERT_EQ(wr.ReadStation(0, &st), 1);
    EXPECT_EQ(st.endWritten, 1);
    uint8_t end[3];
    std::memcpy(end, st.end, 3);
    wr.WriteEndTime(0, false); // already written: unchanged
    ASSERT_EQ(wr.ReadStation(0, &st), 1);
    EXPECT_EQ(std::memcmp(end, st.end, 3), 0);
    wr.WriteEndTime(0, true);
    ASSERT_EQ(wr.ReadStation(0, &st), 1);
    EXPECT_EQ(st.endWritten, 0);
    EXPECT_FALSE(wr.endTimeWritten);
    // Forces the full table without storing stations. InsertStation must return the unchanged
    // count before it moves any entry, as there is no free slot to move into.
    wr.stationCount = kMaxStations;
    EXPECT_EQ(wr.InsertStation(0), kMaxStations);
}

} // namespace
} // namespace olza::planeobs
