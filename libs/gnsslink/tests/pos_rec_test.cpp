/*
 * Checks the conversion of GPS week and seconds to Japan time, and the filling of a GpsPosRec from
 * a position frame, an RTK status, an antenna height and a week with its seconds. One record is
 * filled twice, first without statistics and then with them, so the second pass also shows old
 * values being replaced. Heights are compared exactly, with no tolerance.
 */
#include "libs/gnsslink/engine/pos_rec_fill.h"
#include "libs/gnsslink/protocol/gps_pos_rec.h"

#include <gtest/gtest.h>

#include <cstring>

namespace olza::gnss {
namespace {

// Week 1500 begins 10500 days after 1980-01-06, on 2008-10-05 at 00:00, and nine hours more give
// 09:00. No leap seconds are taken off.
TEST(GpsTime, WeekAndSecondsToJapanTime) {
    struct Case {
        int64_t week, seconds;
        WORD year, month, day, hour, minute, second;
    } cases[] = {
        {1500, 0, 2008, 10, 5, 9, 0, 0},
        {1500, 604799, 2008, 10, 12, 8, 59, 59},
        {0, 0, 1980, 1, 6, 9, 0, 0},
        // Past the end of signed 32-bit seconds (2038-01-19): still right in 64 bits.
        {2500, 0, 2027, 12, 5, 9, 0, 0},
        {3000, 0, 2037, 7, 5, 9, 0, 0},
        {3100, 0, 2039, 6, 5, 9, 0, 0},
    };
    for (const Case& c : cases) {
        SYSTEMTIME st{};
        ASSERT_TRUE(GpsTimeToJst(c.week, c.seconds, st)) << c.week;
        EXPECT_EQ(st.wYear, c.year) << c.week;
        EXPECT_EQ(st.wMonth, c.month) << c.week;
        EXPECT_EQ(st.wDay, c.day) << c.week;
        EXPECT_EQ(st.wHour, c.hour) << c.week;
        EXPECT_EQ(st.wMinute, c.minute) << c.week;
        EXPECT_EQ(st.wSecond, c.second) << c.week;
    }
}

} // namespace
} // namespace olza::gnss

namespace olza::gnss {
namespace {

TEST(GpsPosRecFill, WithoutStatisticsAndWithThem) {
    GpsPosRec rec;
    // The pattern shows which bytes FillPosRec leaves alone: the reserved fields must keep 0xAB,
    // while unused statistics must become zero.
    std::memset(&rec, 0xAB, sizeof rec);
    PositionFrame f;
    f.latitude = 35.5;
    f.longitude = 139.25;
    f.height = 41.5;
    f.pdop = 1.5f;
    f.hdop = 0.75f;
    f.vdop = 1.25f;
    f.error_scale = 0.02f;
    f.satellites = 9;
    f.gps_satellites = 7;
    f.glonass_satellites = 2;
    RtkStatus rtk;
    rtk.averaged = {1.0, 2.0, 3.0};
    // The last argument holds the week, the first second and the last second: 3661 s is 1 h 1 min
    // 1 s, so 09:00:00 becomes 10:01:01.
    FillPosRec(rec, f, rtk, 1.5, 0x80, {1500, 0, 3661});
    EXPECT_EQ(rec.height, 40.0);
    EXPECT_EQ(rec.epochs, 1);
    EXPECT_EQ(rec.ten, 10);
    EXPECT_EQ(rec.statistics[0], 0u);
    // rtk holds 3.0 here, but the averages stay zero while the frame brings no statistics.
    EXPECT_EQ(rec.averaged[2], 0.0);
    EXPECT_EQ(rec.statistics_valid, 0u);
    EXPECT_EQ(rec.reserved1[0], 0xAB); // gaps untouched
    EXPECT_EQ(rec.reserved2, 0xAB);
    EXPECT_EQ(rec.first_epoch.wYear, 2008);
    EXPECT_EQ(rec.first_epoch.wMonth, 10);
    EXPECT_EQ(rec.first_epoch.wDay, 5);
    EXPECT_EQ(rec.first_epoch.wHour, 9);
    EXPECT_EQ(rec.last_epoch.wHour, 10);
    EXPECT_EQ(rec.last_epoch.wMinute, 1);
    EXPECT_EQ(rec.last_epoch.wSecond, 1);
    // Bytes of the record as other programs read them: latitude first, the constant 10 at 86.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&rec);
    EXPECT_EQ(bytes[86], 10);
    EXPECT_EQ(bytes[87], 0);
    EXPECT_EQ(bytes[56], 9);

    f.block_flags = 0x0A;
    f.statistics = {1, 2, 3, 4, 5, 6};
    f.statistics_epochs = 20;
    FillPosRec(rec, f, rtk, 1.5, 0x80, {1500, 0, 0});
    EXPECT_EQ(rec.epochs, 20);
    EXPECT_EQ(rec.statistics[5], 6u);
    EXPECT_EQ(rec.averaged[2], 3.0);
    EXPECT_EQ(rec.statistics_valid, 1u);
}

// The engine keeps the antenna height as a 32-bit float: the mark's height is the receiver's
// less the height as entered, not less the float's error (65.2 - 1.8 gave 63.40000004768).
TEST(GpsPosRecFill, TheMarkIsBelowTheAntennaHeightAsEntered) {
    for (const double entered : {1.8, 2.046, 0.0, 1.58546, 63.4, 12.3456}) {
        SCOPED_TRACE(entered);
        const float kept = static_cast<float>(entered);
        // 1.8 kept as a float widens to about 1.79999995, so the very double entered must come
        // back for the exact comparison below to hold.
        EXPECT_EQ(AntennaHeightAsEntered(kept), entered);
        GpsPosRec rec{};
        PositionFrame f;
        f.height = 65.2;
        FillPosRec(rec, f, RtkStatus{}, kept, 0x80, {1500, 0, 0});
        EXPECT_EQ(rec.height, 65.2 - entered);
    }
}

} // namespace
} // namespace olza::gnss
