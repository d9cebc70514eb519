// The observation tables of both programs against the real store and safety log: the set
// sequence, the defaults of a prepared reading, the field and point rules of storage,
// renumbering, re-observation and its limit, the remaining counts, the projection-point faces
// and directions, and refused writes.

#include "programs/setobs-common/tests/tables_fixture.h"

#include "libs/formkit/point_store_link.h"

#include <limits>
#include <memory>
#include <numbers>
#include <tuple>

namespace olza::setobs {
namespace {

TEST_F(SetObsTables, SetSequenceAndFirstMissingStep) {
    const std::vector<std::pair<int, int>> sequence = {{3, 0}, {4, 0}, {4, 1}, {3, 1},
                                                       {3, 2}, {4, 2}, {4, 3}, {3, 3}};
    for (int sets : {1, 2}) {
        SCOPED_TRACE(sets);
        ASSERT_NO_FATAL_FAILURE(Route(sets));
        const size_t steps = sets == 1 ? 4 : 8;
        for (size_t s = 0; s < steps; ++s) {
            int setIndex = -1, kind = -1;
            ASSERT_EQ(FirstMissingStep(&setIndex, &kind), 0);
            EXPECT_EQ(std::pair(kind, setIndex), sequence[s]);
            Next(kind == 3 ? 2 : 3, 10.0 * static_cast<double>(s));
        }
        int setIndex = -1, kind = -1;
        EXPECT_EQ(FirstMissingStep(&setIndex, &kind), 1);
        ObservationRecord r;
        EXPECT_EQ(PrepareObservation(static_cast<int>(steps), &r), 2);
        EXPECT_EQ(KindsAndSets(), std::vector(sequence.begin(), sequence.begin() + static_cast<long>(steps)));
        // One node per set pair; sequence numbers from 1; the table reloads the same.
        EXPECT_EQ(Children(Ctx().stations[0].node).size(), sets == 1 ? 1u : 2u);
        std::vector<int> seq;
        for (const ObservationRecord& stored : Stored())
            seq.push_back(stored.sequence);
        EXPECT_EQ(seq.front(), 1);
        EXPECT_EQ(seq.back(), static_cast<int>(steps));
        EXPECT_EQ(LoadStationObservations(0), static_cast<int>(steps));
        EXPECT_EQ(Ctx().sequence, static_cast<int>(steps));
        EXPECT_EQ(Table().firstBacksight, 2);
        EXPECT_EQ(Table().firstForesight, 3);
        file_ops::reset();
        VigilancyEnd();
        ASSERT_EQ(JDbInit(), 0);
    }
}

// The 1r foresight as the Part lays it out, written byte by byte, and its 136-byte safety block.
TEST_F(SetObsTables, StoredRecordAndSafetyBlockByteExact) {
    ASSERT_NO_FATAL_FAILURE(Route(2));
    instrument->Set("factor20", -0.0305);
    Next(2, 0);
    ObservationRecord r;
    ASSERT_EQ(PrepareObservation(1, &r), 1);
    r.pointNo = 5;
    r.targetHeight = 1.5;
    r.signClass = 2;
    r.materialClass = 3;
    r.ha = 90.3;
    r.va = 89.5959;
    r.sd1 = 100.123;
    r.sd2 = 100.124;
    r.source = 1;
    std::char_traits<char16_t>::copy(r.remark, u"AB", 2);
    ASSERT_EQ(StoreObservation(0, 1, r), 2);

    std::array<uint8_t, 104> want{};
    auto put = [&want](size_t at, const void* v, size_t n) { std::memcpy(want.data() + at, v, n); };
    const double th = 1.5, ha = 90.3, va = 89.5959, sd1 = 100.123, sd2 = 100.124;
    want[0] = 4;     // kind: foresight
    want[4] = 0;     // set index 1r
    want[8] = 5;     // point
    put(16, &th, 8); // target height
    want[24] = 1;    // distance flag
    want[25] = 2;    // sign class
    want[26] = 3;    // material class
    put(32, &ha, 8);
    put(40, &va, 8);
    put(48, &sd1, 8);
    put(56, &sd2, 8);
    want[64] = 1;    // keyed
    want[68] = 0xE2; // -30 mm: -0.0305 m truncated toward zero
    want[69] = want[70] = want[71] = 0xFF;
    want[72] = 2; // second reading of the station
    want[76] = 'A';
    want[78] = 'B';
    const auto stored = Records(Children(Ctx().stations[0].node)[0]);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1], want);

    const auto log = SafetyLog(350);
    ASSERT_GE(log.size(), 2u);
    std::vector<uint8_t> block(136, 0);
    block[0] = 1; // work record 1
    block[4] = 'R';
    block[6] = '1';
    std::copy(want.begin(), want.end(), block.begin() + 32);
    EXPECT_EQ(log.back(), block);
    EXPECT_EQ(log[log.size() - 2][32], 3); // the backsight before it
}

TEST_F(SetObsTables, PreparedDefaults) {
    struct Case {
        const char* what;
        int station; // current station index
        bool reverse;
        int nextSijun;
        int stationPoint;
        int attach;
        int kind;
        int point;
        double height;
    };
    const Case cases[] = {
        {"first, backsight of the route", 0, false, 0, 1, 6, 3, 2, 1.6},
        {"first, foresight from NextSijun", 0, false, 77, 1, 6, 4, 77, 1.6},
        {"first, foresight station + 1", 0, false, 0, 1, 6, 4, 2, 1.6},
        {"foresight past 99999", 0, false, 0, 99999, 6, 4, 0, 1.6},
        {"reverse first, backsight 0", 0, true, 0, 1, 6, 3, 0, 1.6},
        {"reverse first, attach", 0, true, 0, 1, 6, 4, 6, 1.6},
        {"reverse first, arrival", 0, true, 0, 1, 0, 4, 5, 1.6},
        {"later, previous station", 1, false, 0, 8, 6, 3, 7, 1.42},
        {"reverse later, NextSijun", 1, true, 44, 8, 6, 3, 44, 1.6},
        {"reverse later, previous station", 1, true, 44, 8, 6, 4, 7, 1.6},
    };
    ASSERT_NO_FATAL_FAILURE(Load(350));
    Context& c = Ctx();
    c.conditions.sets = 2;
    c.stations[0].stationPoint = 7;
    c.stations[0].instrumentHeight = 1.42;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c.definition.backsightPoint = 2;
        c.definition.arrivalPoint = 5;
        c.definition.attachPoint = k.attach;
        c.definition.reverse = k.reverse ? 1 : 0;
        c.currentStation = k.station;
        c.currentStationPoint = k.stationPoint;
        c.settings.nextSijun = k.nextSijun;
        c.settings.targetHeight = 1.6;
        LoadStationObservations(-1);
        if (k.kind == 4) { // the backsight is there: a foresight is next
            ObservationEntry& e = Table().entries[0];
            e.kind = 3;
            Table().count = 1;
        }
        ObservationRecord r;
        ASSERT_EQ(PrepareObservation(Table().count, &r), 1);
        EXPECT_EQ(r.kind, k.kind);
        EXPECT_EQ(r.setIndex, 0);
        EXPECT_EQ(r.pointNo, k.point);
        EXPECT_EQ(r.targetHeight, k.height);
        EXPECT_EQ(r.distanceFlag, k.kind == 4 ? 1 : 0);
        EXPECT_EQ(r.source, 9);
    }
    // The reflector in use gives the constant, in mm truncated toward zero.
    for (auto [msr, f20, f21, mm] :
         {std::tuple{0, -0.0305, 0.04, -30}, {1, -0.0305, 0.0079, 7}, {0, 0.0309, 0.0, 30}}) {
        instrument->Set("msr2", msr);
        instrument->Set("factor20", f20);
        instrument->Set("factor21", f21);
        ObservationRecord r;
        ASSERT_EQ(PrepareObservation(Table().count, &r), 1);
        EXPECT_EQ(r.prismConstant, mm) << msr;
    }
}

TEST_F(SetObsTables, StorageRulesOfTheLaterSets) {
    ASSERT_NO_FATAL_FAILURE(Route(2));
    Next(2, 0);
    Next(3, 90, 50);
    // 1L keyed with another number, a target height and classes: the 1r number, nothing else.
    ObservationRecord r;
    ASSERT_EQ(PrepareObservation(2, &r), 1);
    EXPECT_EQ(r.pointNo, 3);
    r.pointNo = 99;
    r.targetHeight = 1.7;
    r.signClass = 4;
    r.sd1 = 50.001;
    r.sd2 = 50.002;
    ASSERT_EQ(StoreObservation(0, 2, r), 3);
    Next(2, 180);
    Next(2, 90);
    // 2L foresight with distances: neither distances nor flag are kept.
    ASSERT_EQ(PrepareObservation(5, &r), 1);
    r.sd1 = r.sd2 = 50.0;
    r.distanceFlag = 1;
    ASSERT_EQ(StoreObservation(0, 5, r), 6);
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 6u);
    EXPECT_EQ(stored[2].pointNo, 3);
    EXPECT_EQ(stored[2].targetHeight, 0);
    EXPECT_EQ(stored[2].signClass, 0);
    EXPECT_EQ(stored[2].sd1, 50.001);
    EXPECT_EQ(stored[2].distanceFlag, 1);
    EXPECT_EQ(stored[0].distanceFlag, 0);
    EXPECT_EQ(stored[5].sd1, 0);
    EXPECT_EQ(stored[5].distanceFlag, 0);
    // The first foresight set NextSijun: 3 + 1.
    EXPECT_EQ(Ctx().settings.nextSijun, 4);
    EXPECT_EQ(Ctx().stations[0].backsightPoint, 2);
    EXPECT_EQ(Ctx().stations[0].foresightPoint, 3);
}

// The next foresight number after the first reading of a point, by the numbering step
// ("NoMov") and direction ("NoCount"); in a reversed route the backsight sets it. A number that
// would leave 1..99999 leaves the memo as it was; a step of 0 counts as 1, since the station's
// own number would otherwise be offered as its foresight at the next station.
TEST_F(SetObsTables, NextForesightNumberByStepAndDirection) {
    struct Case {
        const char* what;
        int step, down;
        bool reverse;
        int point; // the first foresight (the first backsight in a reversed route)
        int next;
    };
    const Case cases[] = {
        {"up by 1", 1, 0, false, 3, 4},
        {"up by 5", 5, 0, false, 3, 8},
        {"step 0 counts as 1", 0, 0, false, 3, 4},
        {"down by 1", 1, 1, false, 3, 2},
        {"down by 5 leaves the range", 5, 1, false, 3, 77},
        {"down to 1", 2, 1, false, 3, 1},
        {"up past 99999", 1, 0, false, 99999, 77},
        {"up to 99999", 3, 0, false, 99996, 99999},
        {"reversed route: the backsight", 2, 0, true, 8, 10},
        {"reversed route counting down", 2, 1, true, 8, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Route(1, c.reverse));
        SetIntJkn(u"NoMov", c.step);
        SetIntJkn(u"NoCount", c.down);
        Ctx().settings.nextSijun = 77;
        if (c.reverse) {
            Next(c.point, 0); // the backsight
            EXPECT_EQ(Ctx().settings.nextSijun, c.next);
            Next(12, 90); // the foresight leaves it
        } else {
            Next(2, 0);
            EXPECT_EQ(Ctx().settings.nextSijun, 77) << "the backsight leaves it";
            Next(c.point, 90);
        }
        EXPECT_EQ(Ctx().settings.nextSijun, c.next);
        // The later sets leave it too.
        Next(c.reverse ? 12 : c.point, 270);
        EXPECT_EQ(Ctx().settings.nextSijun, c.next);
        file_ops::reset();
        VigilancyEnd();
        ASSERT_EQ(JDbInit(), 0);
    }
}

TEST_F(SetObsTables, RenumberingTheFirstForesightRewritesEveryForesight) {
    ASSERT_NO_FATAL_FAILURE(Route(2));
    EightReadings();
    ASSERT_TRUE(MarkReobservation(2)); // 2L and 2r set aside as kinds 5 and 6
    ObservationRecord r;
    ASSERT_EQ(PrepareObservation(1, &r), 0);
    r.pointNo = 9;
    ASSERT_EQ(StoreObservation(0, 1, r), 8);
    std::vector<int> points;
    for (const ObservationRecord& s : Stored())
        points.push_back(s.pointNo);
    EXPECT_EQ(points, (std::vector<int>{2, 9, 9, 2, 2, 9, 9, 2}));
    EXPECT_EQ(KindsAndSets()[5], std::pair(6, 2));
    EXPECT_EQ(Ctx().stations[0].foresightPoint, 9);
    EXPECT_EQ(Table().firstForesight, 9);
    for (int k = 0; k < Table().count; ++k)
        EXPECT_EQ(Table().entries[static_cast<size_t>(k)].point, points[static_cast<size_t>(k)]);
}

// The first pair observed again with its 1r backsight under another number: every backsight
// reading of the station follows it, the second pair's and the set-aside ones too, so that the
// station's readings name one backsight.
TEST_F(SetObsTables, AFirstPairObservedAgainUnderANewNumberRenumbersTheStation) {
    ASSERT_NO_FATAL_FAILURE(Route(2));
    EightReadings();
    ASSERT_TRUE(MarkReobservation(0));
    ObservationRecord r;
    ASSERT_EQ(PrepareObservation(8, &r), 1);
    ASSERT_EQ(std::pair(r.kind, static_cast<int>(r.setIndex)), std::pair(3, 0));
    r.pointNo = 7;
    r.va = 90;
    ASSERT_EQ(StoreObservation(0, 8, r), 9);
    std::vector<std::pair<int, int>> kindsAndPoints;
    for (const ObservationRecord& s : Stored())
        kindsAndPoints.emplace_back(s.kind, s.pointNo);
    // The first pair's node (set aside, then the new 1r backsight), then the second pair's.
    EXPECT_EQ(kindsAndPoints, (std::vector<std::pair<int, int>>{
                                  {5, 7}, {6, 3}, {6, 3}, {5, 7}, {3, 7}, {3, 7}, {4, 3}, {4, 3}, {3, 7}}));
    EXPECT_EQ(Ctx().stations[0].backsightPoint, 7);
    EXPECT_EQ(Table().firstBacksight, 7);
    // The table in its own order: the new reading after the loaded ones.
    std::vector<int> points;
    for (int k = 0; k < Table().count; ++k)
        points.push_back(Table().entries[static_cast<size_t>(k)].point);
    EXPECT_EQ(points, (std::vector<int>{7, 3, 3, 7, 7, 3, 3, 7, 7}));
}

TEST_F(SetObsTables, ReobservationOfTheFirstPairAndItsLimit) {
    ASSERT_NO_FATAL_FAILURE(Route(2));
    EightReadings();
    ASSERT_TRUE(MarkReobservation(0));
    EXPECT_TRUE(Ctx().reobservation);
    EXPECT_EQ(KindsAndSets(), (std::vector<std::pair<int, int>>{
                                  {5, 0}, {6, 0}, {6, 1}, {5, 1}, {3, 2}, {4, 2}, {4, 3}, {3, 3}}));
    const std::vector<std::tuple<int, int, int>> items = {{0, 2, 3}, {0, 3, 4}, {1, 3, 4}, {1, 2, 3}};
    for (const auto& [set, point, kind] : items) {
        int s = -1, k = -1;
        ASSERT_EQ(FirstMissingStep(&s, &k), 0);
        EXPECT_EQ(std::pair(k, s), std::pair(kind, set));
        int rs = -1, rp = -1, rf = -1, rk = -1;
        ASSERT_EQ(NextReobservation(&rs, &rp, &rf, &rk), 1);
        EXPECT_EQ(std::tuple(rs, rp, rk), std::tuple(set, point, kind));
        Next(point, 1.0, set == 0 && kind == 4 ? 50.0 : 0.0);
    }
    int rs = -1, rp = -1, rf = -1, rk = -1;
    EXPECT_EQ(NextReobservation(&rs, &rp, &rf, &rk), 0);
    EXPECT_EQ(rp, 0);
    EXPECT_EQ(rf, 1);
    FinishReobservation();
    EXPECT_TRUE(Table().pair1Reobserved);
    EXPECT_EQ(Stored().size(), 12u);
    // The set-aside readings reload as such.
    EXPECT_EQ(LoadStationObservations(0), 12);
    EXPECT_TRUE(Table().pair1Reobserved);
    EXPECT_FALSE(Table().pair2Reobserved);
    // Two more rounds fit (16, 20 entries); the next one would not and is refused.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(MarkReobservation(0));
        for (const auto& [set, point, kind] : items)
            Next(point, 2.0);
        FinishReobservation();
    }
    EXPECT_EQ(Table().count, 20);
    const auto before = Stored();
    const size_t logged = SafetyLog(350).size();
    boxes.clear();
    EXPECT_FALSE(MarkReobservation(0));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"この器械点の観測データは20件までです。\n再測できません。");
    EXPECT_EQ(boxes[0].caption, u"制限オーバー");
    EXPECT_FALSE(Ctx().reobservation);
    EXPECT_EQ(KindsAndSets().size(), before.size());
    int setAside = 0;
    for (const auto& [kind, set] : KindsAndSets())
        setAside += kind == 5 || kind == 6 ? 1 : 0;
    EXPECT_EQ(setAside, 12);
    EXPECT_EQ(SafetyLog(350).size(), logged);
}

TEST_F(SetObsTables, RemainingCountsOfBothPrograms) {
    ASSERT_NO_FATAL_FAILURE(Route(2));
    struct Want {
        int readings, total, l1, l2, r2;
    };
    for (const Want& w : {Want{0, 8, 2, 2, 2}, Want{2, 6, 2, 2, 2}, Want{4, 4, 0, 2, 2}, Want{5, 3, 0, 1, 2},
                          Want{7, 1, 0, 0, 1}, Want{8, 0, 0, 0, 0}}) {
        while (Table().count < w.readings)
            Next(Table().count % 3 == 0 ? 2 : 3, 0);
        const CtrlRemaining r = RemainingCtrl();
        EXPECT_EQ(std::tuple(r.total, r.set1L, r.set2L, r.set2r), std::tuple(w.total, w.l1, w.l2, w.r2))
            << w.readings;
    }
    // Re-observing the second pair: 1L is not waited for.
    ASSERT_TRUE(MarkReobservation(2));
    const CtrlRemaining again = RemainingCtrl();
    EXPECT_EQ(std::tuple(again.total, again.set1L, again.set2L, again.set2r), std::tuple(4, 0, 2, 2));

    ASSERT_NO_FATAL_FAILURE(Work());
    ObservationRecord b = Reading(1, 0, 2);
    ASSERT_EQ(StoreObservation(0, 0, b), 1);
    SpurRemaining s = RemainingSpur();
    EXPECT_EQ(std::pair(s.total, s.face1), std::pair(1, 1));
    ASSERT_EQ(StoreObservation(0, 1, Reading(2, 0, 10)), 2);
    ASSERT_EQ(StoreObservation(0, 2, Reading(2, 0, 11)), 3);
    ASSERT_EQ(StoreObservation(0, 3, Reading(2, 1, 11, 180, 270)), 4);
    s = RemainingSpur();
    EXPECT_EQ(std::pair(s.total, s.face1), std::pair(2, 2));
    EXPECT_EQ(CountFaceLeftPoints(), 2);
}

TEST_F(SetObsTables, ProjectionFacesDirectionsInsertAndDelete) {
    ASSERT_NO_FATAL_FAILURE(Work());
    // No face-left backsight yet: no reference, every direction 0.
    ASSERT_EQ(StoreObservation(0, 0, Reading(2, 0, 10, 45)), 1);
    EXPECT_EQ(Table().entries[0].direction, 0);
    ASSERT_TRUE(DeleteObservation(0));
    EXPECT_EQ(Table().count, 0);
    ASSERT_EQ(StoreObservation(0, 0, Reading(1, 0, 2, 30)), 1);
    ASSERT_EQ(StoreObservation(0, 1, Reading(2, 0, 10, 120)), 2);
    // Face right: a backsight on another point is an observed point, a point on the backsight
    // a backsight.
    ASSERT_EQ(StoreObservation(0, 2, Reading(1, 1, 10, 300, 270)), 3);
    ASSERT_EQ(StoreObservation(0, 3, Reading(2, 1, 2, 210, 270)), 4);
    std::vector<std::pair<int, int>> kinds;
    for (const auto& bytes : Records(Children(Ctx().stations[0].node)[0]))
        kinds.emplace_back(As<ObservationRecord>(bytes).kind, As<ObservationRecord>(bytes).pointNo);
    EXPECT_EQ(kinds, (std::vector<std::pair<int, int>>{{1, 2}, {2, 10}, {2, 10}, {1, 2}}));
    EXPECT_NEAR(Table().entries[1].direction, kPi / 2, 1e-12);
    EXPECT_NEAR(Table().entries[2].direction, 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(Table().entries[3].direction, kPi, 1e-12);
    EXPECT_EQ(Ctx().settings.nextKikai, 10);
    EXPECT_EQ(Ctx().settings.nextKousi, 2);
    // Inserted before the face-right readings: written before them, with the next number (the
    // deleted first reading had number 1).
    EXPECT_EQ(InsertObservation(2), 5);
    ObservationRecord r;
    int kind = 2;
    EXPECT_EQ(PrepareSpurObservation(2, &r, &kind), 0);
    EXPECT_EQ(kind, kSpurEntryInserted);
    r = Reading(2, 0, 11, 150);
    r.kind = kSpurEntryInserted;
    ASSERT_EQ(StoreObservation(0, 2, r), 5);
    auto stored = Records(Children(Ctx().stations[0].node)[0]);
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(As<ObservationRecord>(stored[2]).pointNo, 11);
    EXPECT_EQ(As<ObservationRecord>(stored[2]).kind, 2);
    EXPECT_EQ(As<ObservationRecord>(stored[2]).sequence, 6);
    EXPECT_EQ(LoadStationObservations(0), 5);
    EXPECT_EQ(Table().entries[2].point, 11);
    ASSERT_TRUE(DeleteObservation(2));
    EXPECT_EQ(Records(Children(Ctx().stations[0].node)[0]).size(), 4u);
    EXPECT_EQ(Table().entries[2].point, 10);
    EXPECT_EQ(Table().entries[4].kind, kSpurEntryEmpty);
    // A face-left backsight reloads as the reference; its coordinates fall back to the station's
    // east without coordinates.
    EXPECT_EQ(PrepareSpurObservation(0, &r, &kind), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(Ctx().backsightX, 10.0);
}

TEST_F(SetObsTables, RefusedWritesChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(Route(2));
    Next(2, 0);
    const size_t logged = SafetyLog(350).size();
    ObservationRecord r;
    ASSERT_EQ(PrepareObservation(1, &r), 1);
    r.pointNo = 3;
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(StoreObservation(0, 1, r), -1);
    file_ops::reset();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"書き込みエラー");
    EXPECT_EQ(Table().count, 1);
    EXPECT_EQ(Table().entries[1].kind, kCtrlEntryEmpty);
    EXPECT_EQ(SafetyLog(350).size(), logged);
    EXPECT_EQ(Stored().size(), 1u);
    // A refused rewrite in place: the store keeps the old reading, the entry too.
    ASSERT_EQ(PrepareObservation(0, &r), 0);
    r.ha = 12.0;
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(StoreObservation(0, 0, r), -1);
    file_ops::reset();
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(Stored()[0].ha, 0);
    EXPECT_EQ(Table().entries[0].ha, 0);
    EXPECT_EQ(SafetyLog(350).size(), logged);
}

TEST_F(SetObsTables, AlternateKindsAreRewrittenAsTheReadingsTheyStandFor) {
    ASSERT_NO_FATAL_FAILURE(Route(1));
    // A station found with kind 8 and 9 readings.
    const JDbNodeLoc node = Ctx().stations[0].node;
    JDbNodeLoc pair{};
    ASSERT_EQ(JDbNode0add(node.part, node.node, node.slot, &pair), 0);
    for (ObservationRecord r : {Reading(8, 0, 2), Reading(9, 0, 3, 90, 90, 40)}) {
        int p = -1;
        ASSERT_EQ(JDbData0add(pair.part, pair.node, pair.slot, &p, 104, &r), 0);
    }
    ASSERT_EQ(LoadStationObservations(0), 2);
    int s = -1, k = -1;
    ASSERT_EQ(FirstMissingStep(&s, &k), 0);
    EXPECT_EQ(std::pair(k, s), std::pair(4, 1));
    ObservationRecord r;
    ASSERT_EQ(PrepareObservation(1, &r), 0);
    EXPECT_EQ(r.kind, 9);
    r.ha = 91.0;
    ASSERT_EQ(StoreObservation(0, 1, r), 2);
    const auto stored = Stored();
    EXPECT_EQ(stored[1].kind, 4);
    EXPECT_EQ(stored[1].ha, 91.0);
    EXPECT_EQ(stored[0].kind, 8);
    EXPECT_EQ(SafetyLog(350).back()[32], 4);
}

TEST_F(SetObsTables, DamagedRecordsKeepTheirRemarkAndDirectionsBounded) {
    ASSERT_NO_FATAL_FAILURE(Work());
    // A face-left point whose remark has no terminator and a face-right one with an endless angle.
    const JDbNodeLoc node = Ctx().stations[0].node;
    JDbNodeLoc obs{};
    ASSERT_EQ(JDbNode0add(node.part, node.node, node.slot, &obs), 0);
    ObservationRecord back = Reading(1, 0, 2, 10);
    ObservationRecord point = Reading(2, 0, 10, 40);
    std::fill(std::begin(point.remark), std::end(point.remark), u'X');
    ObservationRecord wild = Reading(2, 1, 10, std::numeric_limits<double>::infinity(), 270);
    for (ObservationRecord* r : {&back, &point, &wild}) {
        int p = -1;
        ASSERT_EQ(JDbData0add(obs.part, obs.node, obs.slot, &p, 104, r), 0);
    }
    ASSERT_EQ(LoadStationObservations(0), 3);
    ObservationRecord r;
    int kind = 2;
    ASSERT_EQ(PrepareSpurObservation(1, &r, &kind), 1);
    EXPECT_EQ(Ctx().remark, std::u16string(13, u'X'));
    EXPECT_EQ(RemarkOf(r).size(), 13u);
    EXPECT_NEAR(Table().entries[1].direction, 30 * kPi / 180, 1e-12);
    EXPECT_EQ(Table().entries[2].direction, 0);
}

} // namespace
} // namespace olza::setobs
