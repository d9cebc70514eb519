// Observation records: the packed words, positions after a delete, dates of plain and timed
// puts, sequential reading, and values the words cannot hold.

#include "map_store_fixture.h"

namespace geopane::testing {
namespace {

using ObservationsTest = MapStoreTest;

// The distance is filled in even when the flag is 0, so a test can see that the flag does not
// decide whether the value is stored.
HvdRec sighting(int32_t kind, int32_t flag, int32_t attribute, int32_t target = 7) {
    HvdRec r{};
    r.kind = kind;
    r.instrumentPoint = 1;
    r.targetPoint = target;
    r.horizontal = 1.2345;
    r.vertical = 1.5;
    r.hasDistance = flag;
    r.distance = 123.456;
    r.targetHeight = 1.6;
    r.instrumentHeight = 1.45;
    r.attribute = attribute;
    return r;
}

// The word is kind * 1000000 + flag * 100000 + attribute, so 1, 1, 25 gives 1100025. Kind and flag
// are reduced to 0 or 1 first: kind 2 is stored as 0, and flag 7 with attribute 3 gives 100003,
// which reads back as flag 1.
TEST_F(ObservationsTest, TotalStationWordsAsStoredAndReadBack) {
    struct Case {
        int32_t kind, flag, attribute, word, kind_back, flag_back;
    } cases[] = {
        {1, 1, 25, 1100025, 1, 1},
        {2, 0, 0, 0, 0, 0},
        {0, 7, 3, 100003, 0, 1},
        {0x101, 0, 0, 1000000, 1, 0}, // only the low byte is the kind
    };
    for (const Case& c : cases) {
        ASSERT_EQ(MapdbHvd_Put(-1, sighting(c.kind, c.flag, c.attribute)), 0);
        int32_t n = 0;
        MapdbHvd_GetCnt(&n);
        // Nothing is deleted here, so the count equals the serial of the record just put. Serials
        // start at 1 and positions at 0, hence n here and n - 1 in the Get below.
        auto props = record(u"MJHvdDB", n);
        ASSERT_EQ(props.size(), 11u);
        EXPECT_EQ(props[2].val.lVal, c.word) << c.kind;
        HvdRec back{};
        MapTimeRec t{};
        ASSERT_EQ(MapdbHvd_Get(n - 1, &back, &t), 0);
        EXPECT_EQ(back.kind, c.kind_back);
        EXPECT_EQ(back.hasDistance, c.flag_back);
        EXPECT_EQ(back.attribute, c.attribute);
        EXPECT_EQ(back.distance, 123.456);
        EXPECT_EQ(back.instrumentHeight, 1.45);
    }
}

TEST_F(ObservationsTest, GnssWordAsStoredAndReadBack) {
    GpsRec g{};
    g.method = 1;
    g.fixState = 1;
    g.point = 42;
    g.position[0] = 36.1;
    g.position[1] = 140.2;
    g.position[2] = 55.5;
    g.antennaHeight = 1.8;
    ASSERT_EQ(MapdbGps_Put(-1, g), 0);
    auto props = record(u"MJGpsDB", 1);
    ASSERT_EQ(props.size(), 9u);
    // Method 1 gives 1000000, fix state 1 gives 100000, and the attribute left at 0 adds nothing.
    EXPECT_EQ(props[1].val.lVal, 1100000);
    GpsRec back{};
    ASSERT_EQ(MapdbGps_Get(0, &back, nullptr), 0);
    EXPECT_EQ(back.method, 1);
    EXPECT_EQ(back.fixState, 1);
    EXPECT_EQ(back.point, 42);
    EXPECT_EQ(back.position[2], 55.5);
    EXPECT_EQ(back.antennaHeight, 1.8);
}

TEST_F(ObservationsTest, PositionsFollowDeletesAndSerialsNeverGoBack) {
    for (int32_t k = 1; k <= 3; ++k)
        ASSERT_EQ(MapdbHvd_Put(-1, sighting(1, 0, 0, 100 + k)), 0);
    // Removes serial 1, so the remaining records move down one position but keep their serials.
    // The next put gets serial 4, and position 0 now holds target 102.
    ASSERT_EQ(MapdbHvd_Del(0), 0);
    ASSERT_EQ(MapdbHvd_Put(-1, sighting(1, 0, 0, 104)), 0);
    EXPECT_EQ(rows(u"MJHvdDB"), (std::vector<std::pair<LONG, LONG>>{{2, 1}, {3, 1}, {4, 1}}));
    HvdRec r{};
    ASSERT_EQ(MapdbHvd_Get(0, &r, nullptr), 0);
    EXPECT_EQ(r.targetPoint, 102);
    EXPECT_EQ(MapdbHvd_Get(3, &r, nullptr), -1);
    EXPECT_EQ(MapdbHvd_Get(-1, &r, nullptr), -1);
    EXPECT_EQ(MapdbHvd_Del(3), -1);
    // A put to a position past the end neither adds nor rewrites and has its own code, -3, where
    // Get and Del return -1.
    EXPECT_EQ(MapdbHvd_Put(5, sighting(1, 0, 0)), -3);
}

TEST_F(ObservationsTest, APlainRewriteKeepsTheDateAndATimedOneReplacesIt) {
    // Taken before the put and compared to the second; the two days added afterwards make a date
    // renewed by the rewrite show up.
    MapTimeRec first = local_now();
    ASSERT_EQ(MapdbHvd_Put(-1, sighting(1, 1, 5)), 0);
    clock_advance_days(2);
    ASSERT_EQ(MapdbHvd_Put(0, sighting(0, 0, 6, 99)), 0);
    HvdRec r{};
    MapTimeRec t{};
    ASSERT_EQ(MapdbHvd_Get(0, &r, &t), 0);
    EXPECT_TRUE(same(t, first));
    EXPECT_EQ(r.targetPoint, 99);
    EXPECT_EQ(r.attribute, 6);

    MapTimeRec given{2024, 2, 29, 23, 59, 58};
    ASSERT_EQ(MapdbHvd_PutTim(0, sighting(1, 0, 7), given), 0);
    ASSERT_EQ(MapdbHvd_Get(0, &r, &t), 0);
    EXPECT_TRUE(same(t, given));
    ASSERT_EQ(MapdbGps_PutTim(-1, GpsRec{}, given), 0);
    // The record pointer may be null when only the time is wanted.
    ASSERT_EQ(MapdbGps_Get(0, nullptr, &t), 0);
    EXPECT_TRUE(same(t, given));
    auto props = record(u"MJGpsDB", 1);
    // Date and time are packed as decimal digits: 2024 * 10000 + 2 * 100 + 29, and 23 * 10000 + 59
    // * 100 + 58.
    EXPECT_EQ(props[7].val.lVal, 20240229);
    EXPECT_EQ(props[8].val.lVal, 235958);
}

TEST_F(ObservationsTest, SequentialReadingEndsWithMinusOneAndAGetRestartsIt) {
    EXPECT_EQ(MapdbHvd_Top(), -1);
    for (int32_t k = 1; k <= 3; ++k)
        ASSERT_EQ(MapdbHvd_Put(-1, sighting(1, 0, 0, k)), 0);
    ASSERT_EQ(MapdbHvd_Top(), 0);
    HvdRec r{};
    for (int32_t k = 1; k <= 3; ++k) {
        ASSERT_EQ(MapdbHvd_Red(&r, nullptr), 0);
        EXPECT_EQ(r.targetPoint, k);
    }
    EXPECT_EQ(MapdbHvd_Red(&r, nullptr), -1);
    // A Get places the sequence on the record it read, not after it, so the next Red returns
    // position 1 (target 2) once more, even though the sequence had already ended.
    ASSERT_EQ(MapdbHvd_Get(1, &r, nullptr), 0);
    ASSERT_EQ(MapdbHvd_Red(&r, nullptr), 0);
    EXPECT_EQ(r.targetPoint, 2);
    ASSERT_EQ(MapdbHvd_Red(&r, nullptr), 0);
    EXPECT_EQ(r.targetPoint, 3);
    ASSERT_EQ(MapdbHvd_Del(0), 0);
    EXPECT_EQ(MapdbHvd_Red(&r, nullptr), -1);
}

TEST_F(ObservationsTest, ValuesTheWordsCannotHoldAreRefused) {
    // The attribute has five digits. 100000 would carry into the flag, and -1 with kind 1 would
    // make 999999, changing kind and flag as well.
    EXPECT_EQ(MapdbHvd_Put(-1, sighting(1, 0, 100000)), -20);
    EXPECT_EQ(MapdbHvd_Put(-1, sighting(1, 0, -1)), -20);
    GpsRec g{};
    g.fixState = 10;
    EXPECT_EQ(MapdbGps_Put(-1, g), -20);
    g.fixState = 0;
    // 2147 * 1000000 alone still fits in 32 bits, but with fix state 9 and attribute 99999 the
    // word would be 2,147,999,999, above the limit of 2,147,483,647. The method is refused
    // whatever the other fields hold.
    g.method = 2147;
    EXPECT_EQ(MapdbGps_Put(-1, g), -20);
    g.method = 2;
    g.attribute = 100000;
    EXPECT_EQ(MapdbGps_PutTim(-1, g, MapTimeRec{}), -20);
    // A refused put must leave no record behind, so both counts are still 0.
    int32_t n = -1;
    EXPECT_EQ(MapdbHvd_GetCnt(&n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(MapdbGps_GetCnt(&n), 0);
    EXPECT_EQ(n, 0);
}

} // namespace
} // namespace geopane::testing
