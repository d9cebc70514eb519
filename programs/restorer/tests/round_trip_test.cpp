// The round trip: a program stores its work record and safety copies, the store is wiped, and the
// recovery over the whole range rebuilds work records whose records are those stored, one work
// record per station. Plane observation goes through the real plane observation work record.

#include "programs/restorer/safety_recovery.h"
#include "programs/restorer/section_names.h"
#include "programs/restorer/tests/store_tree.h"

#include "programs/boundobs/bound_work.h"
#include "programs/coordgrab/grab_work.h"
#include "programs/fixobs/work_record.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"
#include "programs/planeobs/tests/program_fixture.h"
#include "programs/planeobs/work_record.h"
#include "programs/profobs/work_record.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/station_table.h"
#include "programs/setobs-common/work_record.h"
#include "programs/xsecobs/work_record.h"

#include "platform/kernel/clock.h"

namespace olza::restorer::test {
namespace {

// A view that drops everything the recovery reports. The tests judge a run by the rebuilt store
// alone, so nothing shown on the way needs recording.
class Quiet : public RecoveryView {
public:
    void ShowWork(int, const std::u16string&) override {}
    void ShowExtra(const std::u16string&) override {}
};

// Every block of every node the same, node for node.
void ExpectSameTree(const Tree& rebuilt, const Tree& stored) {
    // A difference in the blocks does not stop the walk, so one failure still reports mismatches
    // deeper down. The child count does stop it, because the loop indexes the rebuilt children by
    // the stored count.
    EXPECT_EQ(rebuilt.blocks, stored.blocks);
    ASSERT_EQ(rebuilt.children.size(), stored.children.size());
    for (size_t i = 0; i < stored.children.size(); ++i) {
        // The traces nest with the recursion, so a mismatch is reported with the child index at
        // each level, that is, with the path to the node.
        SCOPED_TRACE(i);
        ExpectSameTree(rebuilt.children[i], stored.children[i]);
    }
}

// Each test runs the same sequence: open a session as the observing program, write through its own
// work layer, read the stored tree, close the session, wipe, then open a session as the recovery
// program and compare. The stored tree has to be copied out before Wipe, as nothing is left to
// compare with afterwards.
class RoundTrip : public StoreTest {
protected:
    // Fixes the start so that record times are predictable. SYSTEMTIME has the weekday before the
    // day, so the values mean Monday, 14 December 2026, 08:00:00.000. From here the tests move the
    // clock in steps of 60 seconds, which keeps it on whole minutes.
    void SetUp() override {
        StoreTest::SetUp();
        // Whole minutes: the recovery knows a station's end to the minute of its last sighting.
        ASSERT_TRUE(clock_set_wall(SYSTEMTIME{2026, 12, 1, 14, 8, 0, 0, 0}));
    }
    // The whole log recovered, the run ended as the screen ends it.
    RecoveryState RecoverAll(int kind) {
        Quiet view;
        // The range from 2000 to 2099 encloses the 2026 test clock, so only the kind decides which
        // records a run takes. The view is declared before the recovery that refers to it and so
        // outlives it.
        SafetyRecovery r(kind, {2000, 1, 1, 0, 0}, {2099, 12, 31, 23, 59}, view);
        RecoveryState s = RecoveryState::running;
        // The state is both the loop condition and the result: the first state other than running
        // ends the loop, and EndRun is told true only for finished. Any other end reaches the
        // caller, whose expectation of finished then fails.
        while ((s = r.Step()) == RecoveryState::running) {
        }
        EndRun(s == RecoveryState::finished);
        return s;
    }
    // The count of zero matters as much as the resets: the tests look up rebuilt records by
    // number, counting from 1, which holds only if nothing is left over. A failed ASSERT in here
    // leaves only this function, not the calling test.
    static void Wipe() {
        ASSERT_EQ(JDbReset(), 0);
        ASSERT_EQ(JZaReset(), 0);
        ASSERT_EQ(JDbPart0cnt(), 0);
    }
};

TEST_F(RoundTrip, PlaneObservationByThePlaneProgram) {
    ASSERT_EQ(VigilancyStt(nullptr, 31, u"平面観測", 0), 0);
    planeobs::WorkRecord wr;
    wr.Open(31, u"平面観測", 0);
    ASSERT_EQ(wr.FirstSave(u"現場A"), 0);
    struct Sight {
        int kind, face, point;
        double ha, va, sd1, sd2;
    };
    // The first station goes through faces 0 to 3, which makes two sets, while the second has face
    // 0 only and so covers an incomplete station. Kind 3 is used for the backsight point of the
    // table below, kind 4 for the other points.
    const std::vector<std::vector<Sight>> stations = {
        {{3, 0, 2, 0.0, 90.0, 100.0, 100.001},
         {4, 0, 3, 60.1230, 88.0, 50.0, 50.002},
         {4, 1, 3, 240.1231, 272.0, 0, 0},
         {3, 1, 2, 180.0001, 270.0, 0, 0},
         {3, 2, 2, 90.0, 90.0, 0, 0},
         {4, 3, 3, 150.0, 272.0, 0, 0}},
        {{3, 0, 1, 0.0, 90.0, 80.0, 80.001}, {4, 0, 4, 33.3333, 91.0, 20.0, 20.0}},
    };
    const int points[2][2] = {{1, 2}, {3, 1}}; // station, backsight
    for (size_t s = 0; s < stations.size(); ++s) {
        planeobs::StationRecord st;
        wr.ReadStation(static_cast<int>(s), &st);
        st.stationPoint = points[s][0];
        st.instrumentHeight = 1.5 + static_cast<double>(s);
        st.temperature = 12.5;
        // The write calls return the count after the write, not the index: slot 0 gives 1 and slot
        // 1 gives 2. The station is written and made current before its observations are loaded
        // and added to.
        ASSERT_EQ(wr.WriteStation(static_cast<int>(s), st), static_cast<int>(s + 1));
        wr.currentStation = static_cast<int>(s);
        ASSERT_EQ(wr.LoadStationObservations(static_cast<int>(s)), 0);
        for (size_t i = 0; i < stations[s].size(); ++i) {
            const Sight& o = stations[s][i];
            // Moving the clock before the write gives each sighting its own minute. The six
            // sightings of the first station fall on 08:01 to 08:06.
            clock_advance(60'000);
            planeobs::ObservationRecord r =
                planeobs::Observation(o.kind, 0, o.face, o.point, o.ha, o.va, o.sd1, o.sd2);
            r.targetHeight = 1.6;
            ASSERT_EQ(wr.WriteObservation(static_cast<int>(s), static_cast<int>(i), r),
                      static_cast<int>(i + 1));
        }
        // The end time is written before the clock moves on, so the first station ends at 08:06,
        // the minute of its last sighting. With the two steps swapped it would end at 08:07, which
        // the recovery cannot know, and the station records would differ.
        wr.WriteEndTime(static_cast<int>(s), false);
        clock_advance(60'000);
    }
    const Tree stored = ReadPart(wr.number);
    VigilancyEnd();
    // The shape of the stored tree is checked before the wipe. Without this, a program that stored
    // nothing and a recovery that rebuilt nothing could agree and pass.
    ASSERT_EQ(stored.children.size(), 2u);
    ASSERT_EQ(stored.children[0].children.size(), 2u); // two sets
    ASSERT_EQ(Get<int32_t>(stored.children[0].blocks[0], 88), 1);

    Wipe();
    ASSERT_EQ(VigilancyStt(nullptr, 37, u"平面データ復旧", 0), 0);
    EXPECT_EQ(RecoverAll(0), RecoveryState::finished);
    VigilancyEnd();
    // One work record became two: station slot 0 is now work record 1, named after point 1, and
    // slot 1 is work record 2, named after point 3.
    ASSERT_EQ(JDbPart0cnt(), 2);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        const Tree rebuilt = ReadPart(s + 1);
        EXPECT_EQ(Info(s + 1).name, RecoveryName(points[s][0]));
        EXPECT_EQ(Info(s + 1).program, 31);
        // The settings record; the route record is not in the safety log.
        ASSERT_EQ(rebuilt.blocks.size(), 1u);
        EXPECT_EQ(rebuilt.blocks[0], stored.blocks[0]);
        ASSERT_EQ(rebuilt.children.size(), 1u);
        // The station that was child s of the stored record is the sole child of its own rebuilt
        // record, so the two indexes differ on purpose.
        const Tree& a = stored.children[static_cast<size_t>(s)];
        const Tree& b = rebuilt.children[0];
        EXPECT_EQ(b.blocks, a.blocks); // the station record, its end time and flag included
        ASSERT_EQ(b.children.size(), a.children.size());
        for (size_t set = 0; set < a.children.size(); ++set)
            EXPECT_EQ(b.children[set].blocks, a.children[set].blocks) << set;
    }
}

TEST_F(RoundTrip, CoordinateCollectorByTheCollectorProgram) {
    ASSERT_EQ(VigilancyStt(nullptr, 113, u"座標コレクタ", 0), 0);
    // The work object is shared and reached by reference, so Load comes first to set it up for
    // this program. The header is saved before any observation is written.
    coordgrab::GrabWork& w = coordgrab::GrabWork::Get();
    w.Load(113, u"座標コレクタ", 0);
    records::GrabHeader h;
    h.stationNo = 7;
    h.backsightNo = 8;
    h.instrumentHeight = 1.45;
    h.measure3D = 1;
    ASSERT_EQ(w.SaveHeader(h, u"現場B"), 0);
    for (int i = 0; i < 3; ++i) {
        clock_advance(60'000);
        records::GrabObservation o;
        o.pointNo = 100 + i;
        o.targetHeight = 1.6;
        o.horizontalAngle = 10.1010 * (i + 1);
        o.verticalAngle = 89.5959;
        o.slopeDistance = 12.345 + i;
        o.prismConstant = -30;
        ASSERT_EQ(w.WriteObservation(i, o, u""), i + 1);
    }
    // Stamped with no clock step after the last observation, so the end is 08:03, the same minute
    // as the third observation.
    w.StampEnd();
    const int number = w.workNo();
    const Tree stored = ReadPart(number);
    VigilancyEnd();
    ASSERT_EQ(stored.blocks.size(), 1u);
    ASSERT_EQ(stored.children.size(), 1u);
    ASSERT_EQ(stored.children[0].blocks.size(), 3u);
    ASSERT_NE(stored.blocks[0][32], 0); // the end stamped: three minutes after the start

    Wipe();
    ASSERT_EQ(VigilancyStt(nullptr, 37, u"平面データ復旧", 0), 0);
    EXPECT_EQ(RecoverAll(2), RecoveryState::finished);
    VigilancyEnd();
    ASSERT_EQ(JDbPart0cnt(), 1);
    // The name is spelled out here instead of being built with RecoveryName, so the text itself is
    // pinned: the 7 is the station number from the header.
    EXPECT_EQ(Info(1).name, u"復旧(7)");
    EXPECT_EQ(Info(1).program, 113);
    const Tree rebuilt = ReadPart(1);
    EXPECT_EQ(rebuilt.blocks, stored.blocks); // the end time included
    ASSERT_EQ(rebuilt.children.size(), 1u);
    EXPECT_EQ(rebuilt.children[0].blocks, stored.children[0].blocks);
}

TEST_F(RoundTrip, BoundaryDistancesByTheBoundaryProgram) {
    ASSERT_EQ(VigilancyStt(nullptr, records::kBoundProgram, u"境界点間観測", 0), 0);
    boundobs::BoundWork& w = boundobs::BoundWork::Get();
    int errors = 0;
    // The callback holds a reference to a local counter, while the work object is shared and
    // outlives the test. It must therefore be taken off again before the counter goes out of
    // scope.
    w.onWriteError = [&errors] { ++errors; };
    w.Load(records::kBoundProgram, u"境界点間観測", 0);
    w.partName = u"現場C";
    records::BoundConditions c;
    c.meanElevation = 123.456;
    c.scaleFactor = 0.99995;
    c.toleranceDivisor = 5000;
    ASSERT_TRUE(w.SaveConditions(c));
    for (int k = 0; k < 4; ++k) {
        clock_advance(60'000);
        records::SideRecord side;
        // The four sides take methods 1 to 4 in turn, and each fills only the parts its method
        // uses: the tape side has no angle readings, and the eccentric side has a third reading
        // and a station angle on top of the usual two. The points form a chain: 10-11, 11-12,
        // 12-13, 13-14.
        side.method = k + 1;
        side.pointA = 10 + k;
        side.pointB = 11 + k;
        if (side.method == records::kSideTape) {
            side.tape = {12.5, 12.75, 18, {}, 30.0};
        } else {
            side.obs1 = {10.1010 * (k + 1), 90.0, 25.5 + k, 25.501 + k};
            side.obs2 = {200.2020, 270.0, 31.0, 31.002};
        }
        if (side.method == records::kSideEccentric) {
            side.obs3 = {45.0, 89.3030, 2.5, 2.5};
            side.stationHa = 225.0;
        }
        // Starts as false so that the check below proves SaveSide set it. The returned count alone
        // would not show whether the side was reported as stored.
        bool stored = false;
        ASSERT_EQ(w.SaveSide(k, side, &stored), k + 1);
        ASSERT_TRUE(stored);
    }
    w.onWriteError = nullptr;
    ASSERT_EQ(errors, 0);
    const Tree stored = ReadPart(w.workNo());
    VigilancyEnd();
    ASSERT_EQ(stored.blocks.size(), 1u);
    ASSERT_EQ(stored.children.size(), 1u);
    ASSERT_EQ(stored.children[0].blocks.size(), 4u);

    Wipe();
    ASSERT_EQ(VigilancyStt(nullptr, 37, u"平面データ復旧", 0), 0);
    EXPECT_EQ(RecoverAll(1), RecoveryState::finished);
    VigilancyEnd();
    ASSERT_EQ(JDbPart0cnt(), 1);
    EXPECT_EQ(Info(1).program, records::kBoundProgram);
    const Tree rebuilt = ReadPart(1);
    EXPECT_EQ(rebuilt.blocks, stored.blocks);
    ASSERT_EQ(rebuilt.children.size(), 1u);
    EXPECT_EQ(rebuilt.children[0].blocks, stored.children[0].blocks);
}

// Both kinds of the fixed-point program in one log: each recovery takes only its own class.
TEST_F(RoundTrip, ReferenceAndFixedPointsByTheFixedPointProgram) {
    // Mode and recovery kind do not share a number: mode 0 is recovered by kind 10 and mode 2 by
    // kind 11, which is why the recovery loop adds the index m and not the mode. Station,
    // backsight and data numbers also differ by m, so mixed-up records would show.
    const int modes[2] = {0, 2};
    std::vector<Tree> stored;
    for (int m = 0; m < 2; ++m) {
        ASSERT_EQ(VigilancyStt(nullptr, records::kFixProgram, u"定点観測", 0), 0);
        fixobs::FixState& s = fixobs::State();
        // The state is shared between the passes, so it is reset to keep the second mode from
        // starting on the first one's work. The error callback has to be set after this, since the
        // assignment would overwrite it.
        s = fixobs::FixState{};
        int errors = 0;
        s.onWriteError = [&errors] { ++errors; };
        fixobs::FixSetMode(s, modes[m]);
        fixobs::FixLoadWork(s, 0);
        s.selectedData = 7 + m;
        s.cond = {2, 1, 0};
        ASSERT_EQ(fixobs::FixCreateWork(s, u"現場D"), 0);
        records::FixStationRecord st;
        st.stationPoint = 40 + m;
        st.instrumentHeight = 1.55;
        st.elevation = 12.3;
        ASSERT_EQ(fixobs::FixWriteStation(s, st), 0);
        records::FixPointRecord back;
        back.kind = records::kFixKindBacksight;
        back.pointNo = 50 + m;
        back.face[0] = {1, {}, 0.0, 90.0, 100.0, 100.001, 14, 8, 0, 1, {}};
        ASSERT_EQ(fixobs::FixWriteBacksight(s, back), 0);
        for (int i = 0; i < 3; ++i) {
            clock_advance(60'000);
            records::FixPointRecord p;
            p.pointNo = 100 + i;
            p.targetHeight = 1.6;
            p.reflectorMm = -30;
            p.status = records::kFixStatusLeft;
            p.face[0] = {1, {}, 30.0 * (i + 1), 88.0, 20.0 + i, 20.001 + i, 14, 9, 0, 1, {}};
            ASSERT_EQ(fixobs::FixWritePoint(s, i, p, 1), 0);
            // Point 101 is written twice at the same index, first with the left face and then with
            // both. The stored node must still hold three records, not four, and the recovery has
            // to arrive at the completed version of the second one.
            if (i == 1) { // the right face of the second point rewrites its record
                p.status = records::kFixStatusComplete;
                p.face[1] = {1, {}, 210.0, 272.0, 20.0 + i, 20.0 + i, 14, 10, 0, 1, {}};
                ASSERT_EQ(fixobs::FixWritePoint(s, i, p, 1), 0);
            }
        }
        ASSERT_EQ(errors, 0);
        stored.push_back(ReadPart(s.workNo));
        // The counter belongs to this pass of the loop, so the callback is removed from the shared
        // state before the pass ends.
        s.onWriteError = nullptr;
        VigilancyEnd();
        ASSERT_EQ(stored.back().blocks.size(), 5u); // mode, data number, conditions, station, backsight
        ASSERT_EQ(stored.back().children.size(), 1u);
        ASSERT_EQ(stored.back().children[0].blocks.size(), 3u);
    }

    // Wiped once, after both modes have been written, and not between the two recoveries. The
    // rebuilt records therefore add up: one after kind 10, two after kind 11. If kind 10 also took
    // the records of mode 2, the first count would already be wrong.
    Wipe();
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(m);
        ASSERT_EQ(VigilancyStt(nullptr, 362, u"定点データ復旧", 0), 0);
        EXPECT_EQ(RecoverAll(10 + m), RecoveryState::finished);
        VigilancyEnd();
        ASSERT_EQ(JDbPart0cnt(), m + 1);
        EXPECT_EQ(Info(m + 1).name, RecoveryName(40 + m));
        EXPECT_EQ(Info(m + 1).program, records::kFixProgram);
        EXPECT_EQ(Info(m + 1).title, fixobs::FixModeTitle(modes[m]));
        const Tree rebuilt = ReadPart(m + 1);
        EXPECT_EQ(rebuilt.blocks, stored[static_cast<size_t>(m)].blocks);
        ASSERT_EQ(rebuilt.children.size(), 1u);
        EXPECT_EQ(rebuilt.children[0].blocks, stored[static_cast<size_t>(m)].children[0].blocks);
    }
}

// Two stations of a route through the control-point program's own work layer: the conditions and
// the route definition at the root, every set pair's readings in their order, each station closed
// with its end time.
TEST_F(RoundTrip, ControlPointRouteByTheControlPointProgram) {
    ASSERT_EQ(VigilancyStt(nullptr, 350, u"図根点観測", 0), 0);
    ASSERT_EQ(setobs::LoadWorkRecord(350, u"図根点観測", 0), 0);
    ASSERT_EQ(setobs::EnsureWorkRecord(u"路線1"), 0);
    records::RouteConditionsRecord cond;
    cond.accuracyClass = 2;
    ASSERT_TRUE(setobs::WriteRouteConditions(cond));
    records::RouteDefinitionRecord def;
    def.startPoint = 1;
    def.backsightPoint = 2;
    def.arrivalPoint = 9;
    ASSERT_TRUE(setobs::WriteRouteDefinition(def));
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        records::StationRecord st;
        setobs::ReadStationRecord(slot, &st);
        st.instrumentHeight = 1.45 + slot;
        st.temperature = 11.5;
        ASSERT_EQ(setobs::WriteStationRecord(slot, st), slot + 1);
        setobs::Ctx().currentStation = slot;
        setobs::LoadStationObservations(slot);
        for (int k = 0; k < 8; ++k) {
            clock_advance(60'000);
            records::ObservationRecord r;
            // PrepareObservation decides which reading comes next and fills in the record, so the
            // test adds only what an operator and the instrument would supply. A return other than
            // 1 ends the test at that reading.
            ASSERT_EQ(setobs::PrepareObservation(k, &r), 1) << k;
            // The foresight needs a number only in set index 0 and only while it is still 0: point
            // 10 at the first station, 11 at the second. A number already filled in is left alone.
            if (r.setIndex == 0 && r.kind == records::kCtrlForesight && r.pointNo == 0)
                r.pointNo = 10 + slot;
            r.targetHeight = 1.6;
            r.ha = 30.1015 * (k + 1);
            // Set indexes 1 and 2 get a right-face vertical angle and the others a left-face one.
            // A distance is given only where the prepared record asks for it: 120.5 at the first
            // station, 121.5 at the second, and 0 elsewhere.
            r.va = (r.setIndex == 1 || r.setIndex == 2) ? 270.1 : 89.5;
            r.sd1 = r.distanceFlag != 0 ? 120.5 + slot : 0;
            r.sd2 = r.sd1;
            ASSERT_EQ(setobs::StoreObservation(slot, k, r), k + 1) << k;
        }
        setobs::SetStationEndTime(slot, false);
        clock_advance(60'000);
    }
    const int number = setobs::Ctx().workRecord;
    const Tree stored = ReadPart(number);
    VigilancyEnd();
    ASSERT_EQ(stored.blocks.size(), 2u);
    ASSERT_EQ(stored.children.size(), 2u);
    ASSERT_EQ(stored.children[0].children.size(), 2u); // two set pairs
    ASSERT_EQ(Get<int32_t>(stored.children[0].blocks[0], 88), 1);

    Wipe();
    ASSERT_EQ(VigilancyStt(nullptr, 354, u"多角データ復旧", 0), 0);
    EXPECT_EQ(RecoverAll(7), RecoveryState::finished);
    VigilancyEnd();
    // Unlike the plane observation, both stations stay together in one work record, and it gets
    // its own name back instead of one made from a station point.
    ASSERT_EQ(JDbPart0cnt(), 1);
    EXPECT_EQ(Info(1).name, u"路線1");
    EXPECT_EQ(Info(1).program, 350);
    EXPECT_EQ(Info(1).value, records::kSetObsDataVersion);
    ExpectSameTree(ReadPart(1), stored); // the station records' end times and flags included
}

// Both projection-point programs: each station its own work record, a backsight and the points
// in both faces under the station's one observation node.
TEST_F(RoundTrip, ProjectionPointsByTheProjectionPointPrograms) {
    // The two tables are read in parallel: kind 8 recovers program 351 and kind 9 recovers program
    // 352.
    const int kinds[2] = {8, 9};
    const int programs[2] = {351, 352};
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(programs[p]);
        // Removes the two work records the first pass rebuilt. Otherwise the count of exactly two
        // below would fail in the second pass.
        if (p != 0)
            Wipe();
        ASSERT_EQ(VigilancyStt(nullptr, programs[p], u"突出点観測", 0), 0);
        ASSERT_EQ(setobs::LoadWorkRecord(programs[p], u"突出点観測", 0), 0);
        ASSERT_EQ(setobs::EnsureWorkRecord(u"現場E"), 0);
        const int stations[2] = {21, 22};
        for (int slot = 0; slot < 2; ++slot) {
            records::StationRecord st;
            setobs::ReadStationRecord(slot, &st);
            st.stationPoint = stations[slot];
            st.instrumentHeight = 1.5;
            st.spurAccuracyClass = 1;
            ASSERT_EQ(setobs::WriteStationRecord(slot, st), slot + 1);
            setobs::Ctx().currentStation = slot;
            setobs::LoadStationObservations(slot);
            // The second face goes back through the points in reverse, 20, 30, 31 and then 31, 30,
            // 20, so the test also covers an order that is not sorted by point. Every number is
            // raised by the slot, which gives 21, 31 and 32 at the second station.
            const struct {
                int kind, face, point;
            } sights[] = {{1, 0, 20}, {2, 0, 30}, {2, 0, 31}, {2, 1, 31}, {2, 1, 30}, {1, 1, 20}};
            for (int k = 0; k < 6; ++k) {
                clock_advance(60'000);
                records::ObservationRecord r;
                int kind = sights[k].kind;
                // The kind is passed by address and the record is filled by the call, so kind,
                // face and point are set from the table afterwards. The sequence under test is
                // then the table's, whatever was proposed.
                setobs::PrepareSpurObservation(k, &r, &kind);
                r.kind = sights[k].kind;
                r.setIndex = static_cast<uint8_t>(sights[k].face);
                r.pointNo = sights[k].point + slot;
                r.targetHeight = 1.6;
                r.distanceFlag = 1;
                r.ha = 10.2030 * (k + 1);
                r.va = sights[k].face == 0 ? 88.0 : 272.0;
                r.sd1 = r.sd2 = 15.5 + k;
                ASSERT_EQ(setobs::StoreObservation(slot, k, r), k + 1) << k;
            }
            setobs::SetStationEndTime(slot, false);
            clock_advance(60'000);
        }
        const Tree stored = ReadPart(setobs::Ctx().workRecord);
        VigilancyEnd();
        ASSERT_EQ(stored.children.size(), 2u);
        ASSERT_EQ(stored.children[1].children.size(), 1u);
        ASSERT_EQ(stored.children[1].children[0].blocks.size(), 6u);

        Wipe();
        ASSERT_EQ(VigilancyStt(nullptr, 354, u"多角データ復旧", 0), 0);
        EXPECT_EQ(RecoverAll(kinds[p]), RecoveryState::finished);
        VigilancyEnd();
        ASSERT_EQ(JDbPart0cnt(), 2);
        for (int slot = 0; slot < 2; ++slot) {
            SCOPED_TRACE(slot);
            EXPECT_EQ(Info(slot + 1).name, RecoveryName(stations[slot]));
            EXPECT_EQ(Info(slot + 1).program, programs[p]);
            // The expected tree is built by hand: a root without any blocks and the one station
            // below it. A rebuilt root that held a record of its own would fail the comparison.
            ExpectSameTree(ReadPart(slot + 1), Tree{{}, {stored.children[static_cast<size_t>(slot)]}});
        }
    }
}

// RTK and VRS: a base station, its session and three observations through the rover program's own
// work record. The header is not in the safety log: the recovery writes it from the settings,
// which here are those the program wrote it from.
TEST_F(RoundTrip, RtkAndVrsByTheRoverProgram) {
    const struct {
        int kind, program;
        const char16_t* title;
    } rows[] = {{6, 320, u"RTK観測"}, {5, 330, u"VRS観測"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.program);
        ASSERT_EQ(VigilancyStt(nullptr, row.program, row.title, 0), 0);
        kinobs::StartProgram(row.program, row.title);
        // The zone is set both as a stored setting and in the program's settings in memory, so
        // that whichever of the two is read gives 9.
        SetIntJkn(u"ZahyoKei", 9);
        kinobs::Settings().zone = 9;
        kinobs::LoadCheckSettings();
        kinobs::RoverWork& w = kinobs::Work();
        ASSERT_EQ(w.Open(nullptr, 0), 0);
        w.SetName(u"現場F");
        ASSERT_EQ(w.SaveHeader(), 0);
        records::BaseUseRec base;
        base.number = 501;
        base.a = 36.1234;
        base.b = 139.5678;
        base.c = 45.6;
        ASSERT_EQ(w.PutBaseUse(base), 0);
        records::ObsRunRec run;
        run.id = 1;
        run.method = row.program == 330 ? 1 : 0;
        run.baseNumber = base.number;
        run.baseAntennaHeight = 1.8;
        run.date = 20261201;
        ASSERT_EQ(w.AddSession(run), 0);
        // The session refers to the base station by number and the observations are loaded for
        // that same number, so base station, session and observations have to be stored in this
        // order.
        w.LoadObservations(base.number);
        for (int i = 0; i < 3; ++i) {
            clock_advance(60'000);
            records::RtkObsRec o;
            o.id = 1;
            o.point = 600 + i;
            o.antennaHeight = 2.0;
            o.latitude = 36.12 + i * 1e-5;
            o.longitude = 139.56;
            o.height = 40.0 + i;
            o.epochs = 10;
            o.date = 20261201;
            o.start = 140900 + i * 100;
            o.solution = 1;
            ASSERT_EQ(w.AddObservation(o), 0) << i;
        }
        const Tree stored = ReadPart(w.Part());
        VigilancyEnd();
        ASSERT_EQ(stored.blocks.size(), 1u);
        ASSERT_EQ(stored.children.size(), 3u); // base stations, sessions, the base's observations
        ASSERT_EQ(stored.children[2].blocks.size(), 4u);

        Wipe();
        ASSERT_EQ(VigilancyStt(nullptr, 328, u"RTKデータ復旧", 0), 0);
        EXPECT_EQ(RecoverAll(row.kind), RecoveryState::finished);
        VigilancyEnd();
        ASSERT_EQ(JDbPart0cnt(), 1);
        EXPECT_EQ(Info(1).name, u"501");
        EXPECT_EQ(Info(1).program, row.program);
        EXPECT_EQ(Info(1).title, row.title);
        EXPECT_EQ(Info(1).value, kinobs::kWorkFormat);
        ExpectSameTree(ReadPart(1), stored);
        // Leaves an empty store for the next row, whose rebuilt record must again be number 1 and
        // the only one.
        Wipe();
    }
}

// A profile with two TPs out and one back through the profile program's own work record: the
// header at the root, each TP's node under its run with the TP record first.
TEST_F(RoundTrip, ProfileByTheProfileProgram) {
    ASSERT_EQ(VigilancyStt(nullptr, records::kProfProgram, u"縦断観測", 0), 0);
    profobs::ProfObsContext c;
    int errors = 0;
    c.onWriteError = [&errors] { ++errors; };
    ASSERT_EQ(profobs::ProfLoadWork(c, records::kProfProgram, u"縦断観測", 0), 0);
    ASSERT_EQ(profobs::ProfSaveWork(c, u"縦断1"), 0);
    // Starts from a copy of the header in the context, taken after the save, so only the three
    // fields set below change and whatever the program filled in is kept.
    records::ProfHeaderRecord h = c.header;
    h.method = records::kProfOpen;
    h.startName[0] = u'B';
    h.startHeight = 12.345;
    ASSERT_EQ(profobs::ProfWriteHeader(c, h), 0);
    const struct { int run, tps; } runs[] = {{profobs::kOutbound, 2}, {profobs::kReturn, 1}};
    for (const auto& run : runs) {
        // The run has to be chosen first, because c.Run() depends on it. Then the TP index is set,
        // and only then are the records loaded, since they belong to that TP of that run.
        c.run = run.run;
        for (int tp = 0; tp < run.tps; ++tp) {
            c.Run().tpIndex = tp;
            profobs::ProfLoadTpRecords(c);
            for (int position = 0; position < 4; ++position) {
                clock_advance(60'000);
                records::ProfObsRecord r;
                profobs::ProfGetRecord(c, position, &r);
                // Position 0 is the TP record and positions 1 to 3 are observations. The distance
                // carries both indexes: position 3 of the second outbound TP gets 61, that of the
                // first gets 60, so records under the wrong TP would show.
                r.kind = position == 0 ? records::kProfKindTp : records::kProfKindObs;
                r.name[0] = static_cast<char16_t>(u'0' + position);
                r.distance = 20.0 * position + tp;
                r.reading = 1.5;
                r.horizontal = 10.1 * position;
                r.vertical = 90.05;
                r.slope = 20.0 * position + 0.003;
                ASSERT_EQ(profobs::ProfWriteRecord(c, position, r), 0) << position;
            }
        }
    }
    ASSERT_EQ(errors, 0);
    const Tree stored = ReadPart(c.workNo);
    VigilancyEnd();
    ASSERT_EQ(stored.children.size(), 4u);
    ASSERT_EQ(stored.children[0].children.size(), 2u);
    ASSERT_EQ(stored.children[1].children.size(), 1u);

    Wipe();
    ASSERT_EQ(VigilancyStt(nullptr, 304, u"縦横断データ復旧", 0), 0);
    EXPECT_EQ(RecoverAll(4), RecoveryState::finished);
    VigilancyEnd();
    ASSERT_EQ(JDbPart0cnt(), 1);
    EXPECT_EQ(Info(1).name, u"縦断1");
    EXPECT_EQ(Info(1).program, records::kProfProgram);
    ExpectSameTree(ReadPart(1), stored);
}

// A cross section with two set-ups through the cross-section program's own work record. The
// station record is rebuilt from the first safety copy's minute and added distance, the known
// points from the centre-line record both write.
TEST_F(RoundTrip, CrossSectionByTheCrossSectionProgram) {
    ASSERT_EQ(VigilancyStt(nullptr, records::kXsecProgram, u"横断観測", 0), 0);
    xsecobs::XsecWork w;
    int errors = 0;
    w.onWriteError = [&errors] { ++errors; };
    ASSERT_EQ(w.Open(records::kXsecProgram, u"横断観測", 0), 0);
    const double added = 65.5;
    ASSERT_EQ(w.SetStation(added, MakeStationName(added)), 0);
    for (int setup = 0; setup < 2; ++setup) {
        w.SetCurrent(setup);
        w.Select(setup);
        // The clock is not moved in this test. All the points fall on 08:00, so the minute of the
        // first safety copy is also the minute at which the station was set.
        for (int i = 0; i < 4; ++i) {
            records::XsecObsRecord r;
            w.ReadPoint(i, &r);
            r.kind = i == 0 ? records::kXsecKindSetup : records::kXsecKindObs;
            r.memo[0] = static_cast<char16_t>(u'A' + i);
            r.height = 1.5;
            r.horizontal = 90.0 + 10 * i;
            r.vertical = 90.1234;
            r.distance = 5.0 * i + setup;
            ASSERT_EQ(w.WritePoint(i, r), 0) << setup << " " << i;
        }
    }
    ASSERT_EQ(errors, 0);
    const Tree stored = ReadPart(w.workNo());
    // Name and details are kept before the wipe because the expected name comes from what the
    // program stored, not from a literal.
    const PartInfo storedInfo = Info(w.workNo());
    VigilancyEnd();
    ASSERT_EQ(stored.children.size(), 3u);
    ASSERT_EQ(stored.children[2].children.size(), 2u);

    Wipe();
    ASSERT_EQ(VigilancyStt(nullptr, 304, u"縦横断データ復旧", 0), 0);
    EXPECT_EQ(RecoverAll(3), RecoveryState::finished);
    VigilancyEnd();
    ASSERT_EQ(JDbPart0cnt(), 1);
    EXPECT_EQ(Info(1).name, storedInfo.name);
    EXPECT_EQ(Info(1).program, records::kXsecProgram);
    ExpectSameTree(ReadPart(1), stored);
}

} // namespace
} // namespace olza::restorer::test
