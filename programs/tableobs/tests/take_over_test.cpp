// The set-up a killed run held, read back from the total-station rows of its left-over map.

#include "programs/tableobs/station_take_over.h"

#include <gtest/gtest.h>

#include <vector>

namespace olza::tableobs {
namespace {

// The rows are stamped 10:00 and this is midnight, so a match has to go by the date and not by the
// exact time.
constexpr MapTimeRec kToday{2024, 5, 17, 0, 0, 0};

// Kind 0 is the backsight that opens a set-up, kind 1 a sighting made from it. The day defaults to
// that of kToday; only a row meant to be older names another.
DatedObservation Row(int32_t kind, int32_t station, int32_t point, double ih, double th, int32_t day = 17) {
    DatedObservation r{};
    r.rec.kind = kind;
    r.rec.instrumentPoint = station;
    r.rec.targetPoint = point;
    r.rec.horizontal = 90.0;
    r.rec.instrumentHeight = ih;
    r.rec.targetHeight = th;
    r.at = {2024, 5, day, 10, 0, 0};
    return r;
}

TEST(StationTakeOver, TheLastSetUpOfTodayWithItsSightingsIsHeld) {
    struct Case {
        const char* what;
        std::vector<DatedObservation> rows;
        bool held;
        int32_t station, backsight, sightings;
        double ih, th;
    };
    // The backsight counts as a sighting: one row of kind 0 and two of kind 1 give 3. The target
    // height is the last row's, so 1.3 followed by 2.1 gives 2.1, and a later row of kind 0 starts
    // the count again.
    const Case cases[] = {
        {"no rows", {}, false, 0, 0, 0, 0, 0},
        {"sightings without a set-up", {Row(1, 1, 3, 1.5, 2.0)}, false, 0, 0, 0, 0, 0},
        {"only the backsight", {Row(0, 1, 2, 1.5, 0.0)}, true, 1, 2, 1, 1.5, 0.0},
        {"two sightings, the target raised",
         {Row(0, 1, 2, 1.5, 0.0), Row(1, 1, 3, 1.5, 1.3), Row(1, 1, 4, 1.5, 2.1)},
         true,
         1,
         2,
         3,
         1.5,
         2.1},
        {"the station moved: the later set-up",
         {Row(0, 1, 2, 1.5, 0.0), Row(1, 1, 3, 1.5, 1.3), Row(0, 3, 1, 1.42, 0.0), Row(1, 3, 5, 1.42, 1.0)},
         true,
         3,
         1,
         2,
         1.42,
         1.0},
        {"a set-up of yesterday", {Row(0, 1, 2, 1.5, 0.0, 16), Row(1, 1, 3, 1.5, 1.3)}, false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<HeldSetUp> held = held_set_up(c.rows, kToday);
        ASSERT_EQ(held.has_value(), c.held);
        if (!held)
            continue;
        EXPECT_EQ(held->station.stationNo, c.station);
        EXPECT_EQ(held->station.backsightNo, c.backsight);
        EXPECT_EQ(held->sight.sightings, c.sightings);
        EXPECT_EQ(held->sight.instrumentHeight, c.ih);
        EXPECT_EQ(held->sight.targetHeight, c.th);
    }
}

// The reading comes back in both forms the panel needs, the seconds whole.
TEST(StationTakeOver, TheBacksightReadingKeepsItsSeconds) {
    // The reading is packed as degrees, then two digits each of minutes and seconds: 30.153 is 30°
    // 15' 30", so 108000 + 900 + 30 = 108930. Such decimals have no exact binary form, so cutting
    // off instead of rounding could lose a second.
    for (auto [dms, seconds] : {std::pair{0.0, 0}, std::pair{359.5959, 1295999}, std::pair{30.153, 108930},
                                std::pair{123.0001, 442801}}) {
        DatedObservation r = Row(0, 1, 2, 1.5, 0.0);
        r.rec.horizontal = dms;
        const std::optional<HeldSetUp> held = held_set_up({r}, kToday);
        ASSERT_TRUE(held.has_value());
        EXPECT_EQ(held->station.backsightReading, dms);
        EXPECT_EQ(held->station.backsightReadingSecond, seconds) << dms;
    }
}

} // namespace
} // namespace olza::tableobs
