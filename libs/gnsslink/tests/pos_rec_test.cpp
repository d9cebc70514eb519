#include "libs/gnsslink/protocol/gps_pos_rec.h"

#include <gtest/gtest.h>

namespace olza::gnss {
namespace {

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
