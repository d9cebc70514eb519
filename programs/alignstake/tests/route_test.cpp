// Width-stake routes (program 102) as another program writes them: the records against bytes
// written out by hand, stations and groups as loaded, the next stake not done, the nearest
// station, and the done flag written into the route with nothing else changed.

#include "programs/alignstake/align_route.h"
#include "programs/alignstake/align_route_list.h"
#include "programs/alignstake/align_server.h"
#include "programs/alignstake/tests/route_writer.h"

#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace olza::align {
namespace {

using records::RouteStakeRecord;

template <typename T>
std::vector<uint8_t> Bytes(const T& r) {
    std::vector<uint8_t> out(sizeof r);
    std::memcpy(out.data(), &r, sizeof r);
    return out;
}

TEST(RouteStakeRecords, ByHand) {
    RouteStakeRecord r;
    r.kind = 2;
    r.value = 5.0;
    r.pointNo = 0x0102;
    r.done = 1;
    const uint8_t keep1[4] = {0xA1, 0xA2, 0xA3, 0xA4}, keep2[3] = {0xB1, 0xB2, 0xB3};
    std::memcpy(r.keep1, keep1, 4);
    std::memcpy(r.keep2, keep2, 3);
    const std::vector<uint8_t> expected = {0x02, 0,    0,    0,                      // left width stake
                                           0xA1, 0xA2, 0xA3, 0xA4,                   // kept
                                           0,    0,    0,    0,    0, 0, 0x14, 0x40, // 5.0 m wide
                                           0x02, 0x01, 0,    0,                      // point 258
                                           0x01,                                     // done
                                           0xB1, 0xB2, 0xB3};                        // kept
    EXPECT_EQ(Bytes(r), expected);
    records::RouteStakeHeader h;
    h.alignmentId = 7;
    h.pitch = 20;
    const std::vector<uint8_t> header = {7, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0,
                                         0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(h), header);
}

class AlignRouteTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JDbInit(), 0);
    }
    void TearDown() override {
        file_ops::reset();
        DeviceTest::TearDown();
    }
    void Route(int part, const std::vector<std::vector<RouteStakeRecord>>& stations,
               const std::vector<int>& shortFirst = {}, int pitch = 20) {
        ASSERT_NO_FATAL_FAILURE(WriteRoute(part, stations, shortFirst, pitch));
    }
    static std::vector<int> Points(int group) {
        std::vector<int> out;
        RouteStakeRecord r;
        for (int i = 0; AlignGroupRecord(group, i, &r) == 0; ++i)
            out.push_back(r.pointNo);
        return out;
    }
    static std::vector<int> Selection() {
        const AlignSelection& s = AlignRouteOf().current;
        return {s.station, s.group, s.index};
    }
};

TEST_F(AlignRouteTest, StationsAndGroupsAsLoaded) {
    Route(5,
          {{Stake(0, 0.0, 1), Stake(2, 5.0, 11), Stake(3, 5.0, 21), Stake(2, 10.0, 12)},
           {},                                      // no blocks: no station
           {Stake(1, 20.0, 2), Stake(3, 5.0, 22)},  // right stakes without left ones
           {Stake(0, 30.0, 3)},                     // its first block is short: skipped
           {Stake(2, 5.0, 14), Stake(3, 5.0, 24)},  // begins with a width stake
           {Stake(1, 60.0, 5), Stake(0, 70.0, 6)}}, // a centre point ends the station
          {3});
    ASSERT_EQ(AlignLoadRoute(5), 4) << "numbered without gaps";
    EXPECT_EQ(AlignRouteOf().header.alignmentId, 3);
    EXPECT_EQ(AlignRouteOf().smallestAdd, 0.0);
    EXPECT_EQ(AlignRouteOf().largestAdd, 60.0);
    struct Case {
        int station;
        std::vector<int> centre, left, right;
    };
    const Case cases[] = {
        {0, {1}, {11, 12}, {21}}, {1, {2}, {}, {22}}, {2, {}, {14}, {24}}, {3, {5}, {}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        AlignBuildGroups(c.station);
        EXPECT_EQ(Points(kCentreGroup), c.centre);
        EXPECT_EQ(Points(kLeftGroup), c.left);
        EXPECT_EQ(Points(kRightGroup), c.right);
    }
    RouteStakeRecord r;
    ASSERT_EQ(AlignStationRecord(2, &r), 0);
    EXPECT_EQ(r.pointNo, 14);
    EXPECT_NE(AlignStationRecord(4, &r), 0);
    EXPECT_EQ(AlignLoadRoute(99), 0) << "no such route";
}

TEST_F(AlignRouteTest, NearestStationTakesTheEarlierOnATie) {
    Route(5, {{Stake(0, 0.0, 1)}, {Stake(1, 20.0, 2)}, {Stake(1, 40.0, 3)}});
    ASSERT_EQ(AlignLoadRoute(5), 3);
    EXPECT_EQ(AlignNearestStation(10.0), 0);
    EXPECT_EQ(AlignNearestStation(30.0), 1);
    EXPECT_EQ(AlignNearestStation(30.01), 2);
    EXPECT_EQ(AlignNearestStation(-5.0), 0);
    EXPECT_EQ(AlignNearestStation(1e6), 2);
}

// The search runs centre, right, left in a station, and in every later station from the same
// group and index on: the surveyor goes on along one line of stakes. A station without that
// position yields nothing; with nothing found the selection stays on the stake just marked.
TEST_F(AlignRouteTest, NextUndoneKeepsToTheLineOfStakes) {
    Route(5, {{Stake(0, 0.0, 1, 1), Stake(2, 5.0, 11, 1), Stake(2, 10.0, 12), Stake(3, 5.0, 21, 1)},
              {Stake(1, 20.0, 2), Stake(2, 5.0, 13), Stake(3, 5.0, 22)},
              {Stake(1, 40.0, 3), Stake(2, 5.0, 14), Stake(2, 10.0, 15), Stake(3, 5.0, 23)},
              {Stake(1, 60.0, 4), Stake(3, 5.0, 24)}});
    ASSERT_EQ(AlignLoadRoute(5), 4);
    EXPECT_EQ(Selection(), (std::vector<int>{0, kLeftGroup, 1})) << "centre and right done: left 12";
    ASSERT_EQ(AlignMarkDone(), 0);
    ASSERT_EQ(AlignFindNextUndone(), 0);
    EXPECT_EQ(Selection(), (std::vector<int>{2, kLeftGroup, 1}))
        << "station 1 has one left stake; station 2's centre, right and first left are passed over";
    ASSERT_EQ(AlignMarkDone(), 0);
    EXPECT_NE(AlignFindNextUndone(), 0);
    EXPECT_EQ(Selection(), (std::vector<int>{2, kLeftGroup, 1})) << "no later left stake at index 1";

    // From station 1's centre point: its right and left stakes, then station 2 from left index 0.
    AlignRouteOf().current = AlignSelection{1, kCentreGroup, 0};
    for (const std::vector<int>& next :
         {std::vector<int>{1, kCentreGroup, 0}, std::vector<int>{1, kRightGroup, 0},
          std::vector<int>{1, kLeftGroup, 0}, std::vector<int>{2, kLeftGroup, 0}}) {
        ASSERT_EQ(AlignFindNextUndone(), 0);
        EXPECT_EQ(Selection(), next);
        ASSERT_EQ(AlignMarkDone(), 0);
    }
    // Station 2 from left index 1 on: 15 is done, so nothing; 3 and 23 stay undone.
    EXPECT_NE(AlignFindNextUndone(), 0);
    EXPECT_EQ(Selection(), (std::vector<int>{2, kLeftGroup, 0}));
}

TEST_F(AlignRouteTest, DoneChangesByteTwentyOnlyAndARefusedWriteChangesNothing) {
    Route(5, {{Stake(0, 0.0, 1), Stake(3, 5.0, 21)}});
    ASSERT_EQ(AlignLoadRoute(5), 1);
    const RouteStakeEntry& first = AlignRouteOf().list[0];
    const std::vector<uint8_t> before = Bytes(first.record);
    // The store refuses: the stake stays undone in memory and in the route.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_NE(AlignMarkDone(), 0);
    file_ops::reset();
    EXPECT_EQ(AlignRouteOf().list[0].record.done, 0);
    ASSERT_EQ(AlignMarkDone(), 0);
    ASSERT_EQ(AlignLoadRoute(5), 1) << "read back from the store";
    std::vector<uint8_t> expected = before;
    expected[20] = 1;
    EXPECT_EQ(Bytes(AlignRouteOf().list[0].record), expected);
    EXPECT_EQ(Bytes(AlignRouteOf().list[1].record), Bytes(Stake(3, 5.0, 21))) << "the next record untouched";
    EXPECT_EQ(Selection(), (std::vector<int>{0, kRightGroup, 0}));
}

// Station and plus follow the pitch of the route loaded last: pitch 20 gives pluses from 0 to
// 19.9999; a route of pitch 10 after it changes the station; no server, no conversion.
TEST_F(AlignRouteTest, StationAndPlusFollowTheRoutesPitch) {
    int32_t station = -7;
    double plus = -7;
    EXPECT_EQ(AlignStationPlus(45.0, &station, &plus), -1) << "before the program starts";
    EXPECT_EQ(station, -7);
    AlignServerStart();
    Route(5, {{Stake(0, 0.0, 1)}});
    ASSERT_EQ(AlignLoadRoute(5), 1);
    struct Case {
        double add;
        int32_t station;
        double plus;
    };
    const Case cases[] = {
        {0.0, 0, 0.0}, {19.9999, 0, 19.9999}, {20.0, 1, 0.0}, {45.5, 2, 5.5}, {139.9999, 6, 19.9999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.add);
        ASSERT_EQ(AlignStationPlus(c.add, &station, &plus), 0);
        EXPECT_EQ(station, c.station);
        EXPECT_NEAR(plus, c.plus, 1e-9);
        EXPECT_GE(plus, 0.0);
        EXPECT_LT(plus, 20.0);
        double back = 0;
        ASSERT_EQ(AlignAddDistance(c.station, c.plus, &back), 0);
        EXPECT_NEAR(back, c.add, 1e-9);
    }
    Route(6, {{Stake(0, 0.0, 1)}}, {}, 10);
    ASSERT_EQ(AlignLoadRoute(6), 1);
    ASSERT_EQ(AlignStationPlus(45.5, &station, &plus), 0);
    EXPECT_EQ(station, 4);
    EXPECT_NEAR(plus, 5.5, 1e-9);
    AlignServerEnd();
    EXPECT_EQ(AlignServer(), nullptr);
    EXPECT_EQ(AlignAddDistance(1, 0.0, &plus), -1);
}

// The set-up screen's routes: only the width-stake program's, in ascending part number, the
// loaded one selected, else the first.
TEST_F(AlignRouteTest, RouteListOfTheWidthStakeProgram) {
    int selected = -1;
    EXPECT_TRUE(AlignRouteList(0, &selected).empty());
    EXPECT_EQ(selected, 0);
    ASSERT_EQ(JDbPart0add(0, 12, u"ROUTE-C", records::kStakeRouteProgram, u"幅杭", 1), 0);
    ASSERT_EQ(JDbPart0add(0, 3, u"ROUTE-A", records::kStakeRouteProgram, u"幅杭", 1), 0);
    ASSERT_EQ(JDbPart0add(0, 5, u"OTHER", 112, u"測設", 1), 0);
    ASSERT_EQ(JDbPart0add(0, 7, u"ROUTE-B", records::kStakeRouteProgram, u"幅杭", 1), 0);
    struct Case {
        int loaded, selected;
    };
    for (const Case c : {Case{7, 1}, Case{12, 2}, Case{0, 0}, Case{5, 0}}) {
        SCOPED_TRACE(c.loaded);
        const std::vector<AlignRouteItem> list = AlignRouteList(c.loaded, &selected);
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[0].part, 3);
        EXPECT_EQ(list[0].text, u"  3:ROUTE-A");
        EXPECT_EQ(list[1].text, u"  7:ROUTE-B");
        EXPECT_EQ(list[2].text, u" 12:ROUTE-C");
        EXPECT_EQ(selected, c.selected);
    }
}

} // namespace
} // namespace olza::align
