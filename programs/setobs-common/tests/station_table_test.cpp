// The station table against the real store: the defaults of a new station, writing, inserting,
// deleting and restarting stations, the end time, the reload of both programs' node trees, the
// 100-station limit and refused writes.

#include "programs/setobs-common/tests/store_fixture.h"

#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/work_record.h"

#include "platform/kernel/clock.h"

#include <tuple>

namespace olza::setobs {
namespace {

class SetObsStationTable : public StoreTest {
protected:
    // A 350 route with its definition, ready for stations.
    void Route(int start, int backsight, int arrival, int attach, bool reverse) {
        ASSERT_NO_FATAL_FAILURE(Load(350));
        ASSERT_EQ(EnsureWorkRecord(u"R1"), 0);
        ASSERT_TRUE(WriteRouteConditions(RouteConditionsRecord{}));
        RouteDefinitionRecord d;
        d.startPoint = start;
        d.backsightPoint = backsight;
        d.arrivalPoint = arrival;
        d.attachPoint = attach;
        d.attachUsed = attach != 0 ? 1 : 0;
        d.reverse = reverse ? 1 : 0;
        ASSERT_TRUE(WriteRouteDefinition(d));
    }
    // Stores a station with a point number; the count afterwards.
    static int Store(int slot, int point) {
        StationRecord r;
        ReadStationRecord(slot, &r);
        r.stationPoint = point;
        return WriteStationRecord(slot, r);
    }
    // Appends a first set pair to a stored 350 station: backsight and foresight records.
    static void FirstSetPair(int slot, int back, double backHeight, int fore, double foreHeight) {
        const JDbNodeLoc node = Ctx().stations[static_cast<size_t>(slot)].node;
        JDbNodeLoc pair{};
        ASSERT_EQ(JDbNode0add(node.part, node.node, node.slot, &pair), 0);
        for (auto [kind, point, height] : {std::tuple{3, back, backHeight}, std::tuple{4, fore, foreHeight},
                                           std::tuple{3, back, 0.0}, std::tuple{4, fore, 0.0}}) {
            ObservationRecord r;
            r.kind = kind;
            r.pointNo = point;
            r.targetHeight = height;
            int p = -1;
            ASSERT_EQ(JDbData0add(pair.part, pair.node, pair.slot, &p, 104, &r), 0);
        }
    }
    static std::vector<int> StoredPoints(int part) {
        std::vector<int> out;
        for (const JDbNodeLoc& n : Children(Root(part))) {
            auto r = Records(n);
            out.push_back(r.empty() ? -1 : As<StationRecord>(r[0]).stationPoint);
        }
        return out;
    }
};

TEST_F(SetObsStationTable, DefaultsOfTheFirstStation) {
    struct Case {
        int attach;
        bool reverse;
        int expected;
    } cases[] = {{6, false, 1}, {0, false, 1}, {6, true, 5}, {0, true, 0}};
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Route(1, 2, 5, c.attach, c.reverse));
        StationRecord r;
        EXPECT_EQ(ReadStationRecord(0, &r), 0);
        EXPECT_EQ(+r.stationPoint, c.expected) << c.attach << " " << c.reverse;
        EXPECT_EQ(+r.instrumentHeight, 0);
        EXPECT_EQ(+r.kind, kCtrlSlotEmpty);
    }
}

TEST_F(SetObsStationTable, LaterStationsFollowThePreviousFirstSetPair) {
    ASSERT_NO_FATAL_FAILURE(Route(1, 2, 5, 6, false));
    ASSERT_EQ(Store(0, 1), 1);
    ASSERT_NO_FATAL_FAILURE(FirstSetPair(0, 2, 1.2, 3, 1.45));
    ASSERT_EQ(Store(1, 3), 2);
    ASSERT_NO_FATAL_FAILURE(FirstSetPair(1, 1, 10.0, 4, 10.0));

    // Reloaded: the last backsight and foresight of the first set pair decide (target height 0).
    ASSERT_NO_FATAL_FAILURE(Load(350, 1));
    const Context& c = Ctx();
    ASSERT_EQ(c.stationCount, 2);
    EXPECT_EQ(c.currentStation, 2) << "a new station after the last";
    EXPECT_EQ(c.stations[0].backsightPoint, 2);
    EXPECT_EQ(c.stations[0].foresightPoint, 3);
    EXPECT_EQ(c.stations[0].foresightHeight, 0);

    // With the heights of the first readings in the table, as after observing.
    Ctx().stations[0].foresightHeight = 1.45;
    Ctx().stations[1].foresightHeight = 10.0;
    StationRecord r;
    EXPECT_EQ(ReadStationRecord(1, &r), 1);
    EXPECT_EQ(+r.stationPoint, 3);
    EXPECT_EQ(ReadStationRecord(2, &r), 0);
    EXPECT_EQ(+r.stationPoint, 4);
    EXPECT_EQ(+r.instrumentHeight, 0); // 10.000 is no instrument height
    EXPECT_EQ(Ctx().currentStationPoint, 0);
    Ctx().stations[1].foresightHeight = 1.45;
    ReadStationRecord(2, &r);
    EXPECT_EQ(+r.instrumentHeight, 1.45);
    // Reversed, the previous backsight.
    Ctx().definition.reverse = 1;
    Ctx().stations[1].backsightHeight = 1.3;
    ReadStationRecord(2, &r);
    EXPECT_EQ(+r.stationPoint, 1);
    EXPECT_EQ(+r.instrumentHeight, 1.3);
}

TEST_F(SetObsStationTable, WriteInsertDeleteRestart) {
    ASSERT_NO_FATAL_FAILURE(Route(1, 2, 5, 6, false));
    ASSERT_EQ(Store(0, 1), 1);
    ASSERT_EQ(Store(1, 3), 2);
    ASSERT_EQ(Store(2, 5), 3);
    EXPECT_EQ(InsertStation(1), 4);
    EXPECT_EQ(Ctx().stations[1].kind, kCtrlSlotInserted);
    ASSERT_EQ(Store(1, 2), 4); // inserted before station 3: the count stays
    EXPECT_EQ(StoredPoints(1), (std::vector<int>{1, 2, 3, 5}));
    DeleteStation(2);
    EXPECT_EQ(Ctx().stationCount, 3);
    EXPECT_EQ(StoredPoints(1), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(Ctx().stations[3].kind, kCtrlSlotEmpty);

    // Restarting the middle station: same place, same data, new start time, no observations.
    ASSERT_NO_FATAL_FAILURE(FirstSetPair(1, 1, 1.5, 5, 1.5));
    StationRecord before;
    ASSERT_EQ(ReadStationRecordAt(1, &before), 1);
    SetStationEndTime(1, false);
    clock_advance(65'000);
    EXPECT_EQ(RestartStation(1), 0);
    EXPECT_EQ(StoredPoints(1), (std::vector<int>{1, 2, 5}));
    StationRecord after;
    ASSERT_EQ(ReadStationRecordAt(1, &after), 1);
    EXPECT_EQ(+after.ctrlEndFlag, 0);
    EXPECT_EQ(+after.end[0] + after.end[1] + after.end[2], 0);
    EXPECT_NE(std::memcmp(after.start, before.start, 3), 0);
    EXPECT_TRUE(Children(Ctx().stations[1].node).empty());

    // Deleting every station leaves an empty table.
    for (int i = 0; i < 3; ++i)
        DeleteStation(0);
    EXPECT_EQ(Ctx().stationCount, 0);
    EXPECT_TRUE(Children(Root(1)).empty());
}

TEST_F(SetObsStationTable, EndTimeKeptUntilCleared) {
    ASSERT_NO_FATAL_FAILURE(Route(1, 2, 5, 6, false));
    ASSERT_EQ(Store(0, 1), 1);
    clock_advance(3'600'000 + 61'000); // 10:01:01 local
    SetStationEndTime(0, false);
    StationRecord first;
    ASSERT_EQ(ReadStationRecordAt(0, &first), 1);
    EXPECT_EQ(+first.ctrlEndFlag, 1);
    EXPECT_EQ(Ctx().endFlag, 1);
    clock_advance(120'000);
    SetStationEndTime(0, false); // a second acceptance keeps the first time
    StationRecord second;
    ReadStationRecordAt(0, &second);
    EXPECT_EQ(std::memcmp(second.end, first.end, 3), 0);
    SetStationEndTime(0, true);
    ReadStationRecordAt(0, &second);
    EXPECT_EQ(+second.ctrlEndFlag, 0);
    EXPECT_EQ(Ctx().endFlag, 0);
    SetStationEndTime(0, false);
    ReadStationRecordAt(0, &second);
    EXPECT_EQ(+second.ctrlEndFlag, 1);
    EXPECT_EQ(+second.end[1], (first.end[1] + 2) % 60);
}

TEST_F(SetObsStationTable, ProjectionProgramTreeAndMemos) {
    ASSERT_NO_FATAL_FAILURE(Load(351));
    ASSERT_EQ(JZaAppendNoName(7, u"K7"), 0);
    ASSERT_EQ(JZaPutXY(0, 10.0, 20.0), 0);
    ASSERT_EQ(EnsureWorkRecord(u"P1"), 0);
    Ctx().settings.nextKikai = 7;
    Ctx().memos.accuracyIndex = 2;
    StationRecord r;
    EXPECT_EQ(ReadStationRecord(0, &r), 0);
    EXPECT_EQ(+r.stationPoint, 7);
    EXPECT_EQ(+r.spurAccuracyClass, 2);
    r.instrumentHeight = 1.55;
    ASSERT_EQ(WriteStationRecord(0, r), 1);
    EXPECT_EQ(Ctx().stationX, 10.0);
    EXPECT_EQ(CopyAccuracyClass().name, u"甲三");
    // An observation node whose first record is the backsight.
    const JDbNodeLoc node = Ctx().stations[0].node;
    JDbNodeLoc obs{};
    ASSERT_EQ(JDbNode0add(node.part, node.node, node.slot, &obs), 0);
    ObservationRecord back;
    back.kind = records::kSpurBacksight;
    back.pointNo = 8;
    int p = -1;
    ASSERT_EQ(JDbData0add(obs.part, obs.node, obs.slot, &p, 104, &back), 0);

    auto stored = Records(node);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(+As<StationRecord>(stored[0]).kind, 0);
    EXPECT_EQ(+As<StationRecord>(stored[0]).spurAccuracyClass, 2);
    auto log = SafetyLog(351);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].size(), 104u);
    EXPECT_TRUE(std::equal(log[0].begin(), log[0].end(), stored[0].begin()));

    ASSERT_NO_FATAL_FAILURE(Load(351, 1));
    EXPECT_EQ(Ctx().stationCount, 1);
    EXPECT_EQ(Ctx().stations[0].backsightPoint, 8);
    EXPECT_EQ(Ctx().settings.nextKousi, 7);
    SetStationEndTime(0, false);
    StationRecord closed;
    ASSERT_EQ(ReadStationRecordAt(0, &closed), 1);
    EXPECT_EQ(+closed.spurEndFlag, 1);
    EXPECT_EQ(+closed.spurAccuracyClass, 2);
}

// A loaded work record goes on at a new station after the last, whether or not the last has its
// end time: a station can be ended without one (終了 after its warning, or a projection-point
// station of a single reading).
TEST_F(SetObsStationTable, ANewStationFollowsTheLastWithOrWithoutItsEndTime) {
    ASSERT_NO_FATAL_FAILURE(Route(1, 2, 5, 6, false));
    ASSERT_EQ(Store(0, 1), 1);
    ASSERT_NO_FATAL_FAILURE(FirstSetPair(0, 2, 1.2, 3, 1.45));
    ASSERT_NO_FATAL_FAILURE(Load(350, 1));
    EXPECT_EQ(Ctx().currentStation, 1) << "without its end time";
    SetStationEndTime(0, false);
    ASSERT_NO_FATAL_FAILURE(Load(350, 1));
    EXPECT_EQ(Ctx().stationCount, 1);
    EXPECT_EQ(Ctx().currentStation, 1) << "with its end time";
}

TEST_F(SetObsStationTable, MoreThanAHundredStationNodesLoadAHundred) {
    ASSERT_NO_FATAL_FAILURE(Load(351));
    ASSERT_EQ(EnsureWorkRecord(u"P1"), 0);
    JDbNodeLoc root = Root(1);
    for (int i = 0; i < 101; ++i) {
        JDbNodeLoc n{};
        ASSERT_EQ(JDbNode0add(root.part, root.node, root.slot, &n), 0);
        StationRecord r;
        r.kind = 0;
        r.stationPoint = i + 1;
        int p = -1;
        ASSERT_EQ(JDbData0add(n.part, n.node, n.slot, &p, 104, &r), 0);
    }
    ASSERT_NO_FATAL_FAILURE(Load(351, 1));
    EXPECT_EQ(Ctx().stationCount, 100);
    EXPECT_EQ(Ctx().currentStation, 99);
    EXPECT_EQ(Ctx().stations[99].stationPoint, 100);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"器械点が100点を超えています。\n最初の100点だけを読み込みました。");
    EXPECT_EQ(boxes[0].caption, u"データエラー");
    EXPECT_EQ(InsertStation(5), 100); // full: nothing changes
}

TEST_F(SetObsStationTable, StoredNodeWithoutItsRecordGetsOneAgain) {
    ASSERT_NO_FATAL_FAILURE(Route(1, 2, 5, 6, false));
    ASSERT_EQ(Store(0, 1), 1);
    const JDbNodeLoc node = Ctx().stations[0].node;
    int p = -1;
    ASSERT_EQ(JDbData0top(node.part, node.node, node.slot, &p), 0);
    ASSERT_EQ(JDbData0del(node.part, node.node, node.slot, p), 0);
    StationRecord r;
    r.stationPoint = 1;
    r.instrumentHeight = 1.4;
    ASSERT_EQ(WriteStationRecord(0, r), 1);
    auto stored = Records(node);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(+As<StationRecord>(stored[0]).instrumentHeight, 1.4);
}

// A refused station write is told and the station goes on with what was entered: the memos and
// the safety log take the record; a stored slot takes it in memory (its node keeps the old one), a
// new slot stays empty and no node is left behind.
TEST_F(SetObsStationTable, RefusedStationWriteIsToldAndKeptInMemoryAndTheSafetyLog) {
    ASSERT_NO_FATAL_FAILURE(Route(1, 2, 5, 6, false));
    const size_t logged = SafetyLog(350).size();
    // The station record of a 136-byte block of 350.
    const auto logged_station = [](const std::vector<uint8_t>& block) {
        StationRecord out;
        EXPECT_EQ(block.size(), 136u);
        std::memcpy(static_cast<void*>(&out), block.data() + 32, sizeof out);
        return out;
    };
    StationRecord r;
    ReadStationRecord(0, &r);
    r.stationPoint = 1;
    r.scale = 0.9999;
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(WriteStationRecord(0, r), -1);
    file_ops::reset();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Ctx().stationCount, 0);
    EXPECT_EQ(Ctx().stations[0].kind, kCtrlSlotEmpty);
    EXPECT_TRUE(Children(Root(1)).empty());
    EXPECT_EQ(Ctx().currentStationPoint, 1);
    EXPECT_EQ(Ctx().memos.scale, 0.9999);
    auto log = SafetyLog(350);
    ASSERT_EQ(log.size(), logged + 1);
    EXPECT_EQ(+logged_station(log.back()).stationPoint, 1);

    // Stored, then rewritten with another station point and refused.
    ASSERT_EQ(Store(0, 1), 1);
    ReadStationRecord(0, &r);
    r.stationPoint = 9;
    r.instrumentHeight = 1.6;
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(WriteStationRecord(0, r), -1);
    file_ops::reset();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(Ctx().stationCount, 1);
    EXPECT_EQ(Ctx().stations[0].stationPoint, 9);
    EXPECT_EQ(Ctx().stations[0].instrumentHeight, 1.6);
    EXPECT_EQ(Ctx().currentStationPoint, 9);
    const auto stored = Records(Ctx().stations[0].node);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(+As<StationRecord>(stored[0]).stationPoint, 1) << "the store keeps the old record";
    log = SafetyLog(350);
    EXPECT_EQ(+logged_station(log.back()).stationPoint, 9);
}

TEST_F(SetObsStationTable, AnInsertedSlotCountsAgainstTheLimit) {
    ASSERT_NO_FATAL_FAILURE(Route(1, 2, 5, 6, false));
    for (int i = 0; i < 99; ++i)
        ASSERT_EQ(Store(i, 100 + i), i + 1);
    EXPECT_FALSE(StationLimitReached());
    // The 99 stations and a slot inserted before the first make the hundredth entry.
    EXPECT_EQ(InsertStation(0), 100);
    EXPECT_TRUE(StationLimitReached());
    // The slot cancelled, a new station after the last is the hundredth.
    DeleteStation(0);
    EXPECT_FALSE(StationLimitReached());
    EXPECT_EQ(Store(99, 99), 100);
    EXPECT_TRUE(StationLimitReached());
    EXPECT_EQ(InsertStation(5), 100); // a full table takes no slot
    EXPECT_EQ(Ctx().stations[5].kind, records::kCtrlStation);
}

TEST(SetObsTrimTrailingBlanks, KeepsOneBlankAndInnerBlanks) {
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {{u"A1   ", u"A1"}, {u"A 1 ", u"A 1"}, {u"    ", u" "}, {u"", u""}, {u"X", u"X"}};
    for (const auto& c : cases) {
        char16_t text[20] = {};
        std::char_traits<char16_t>::copy(text, c.in, std::char_traits<char16_t>::length(c.in));
        TrimTrailingBlanks(text);
        EXPECT_EQ(std::u16string(text), c.out);
    }
}

} // namespace
} // namespace olza::setobs
