/*
 * Checks calendar conversion, time zone shifts and the manual wall clock against fixed values.
 * Tables of cases feed st() and filetime(), and ticks() joins the two halves of a FILETIME into
 * one 64-bit count, so that results and differences compare as plain integers. Tests that need a
 * zone set it with use_zone, which changes TZ for the whole process; the fixture saves the old
 * value first and puts it back afterwards. Tests on the manual clock rely on its starting instant,
 * 2026-01-05 09:00:00 UTC.
 */
#include "kernel_test.h"

#include "platform/kernel/time.h"

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace olza::test {
namespace {

// Runs the test in a host time zone given as a POSIX TZ rule (no zone files needed).
class TimeTest : public KernelTest {
protected:
    // The value is copied into a string because a later setenv may invalidate the pointer getenv
    // returned.
    void SetUp() override {
        KernelTest::SetUp();
        if (const char* tz = getenv("TZ"))
            m_saved_tz = tz;
    }
    void TearDown() override {
        if (m_saved_tz)
            setenv("TZ", m_saved_tz->c_str(), 1);
        else
            unsetenv("TZ");
        // The C library has to read TZ again, or the next test could still run with this test's
        // zone.
        tzset();
        KernelTest::TearDown();
    }
    // POSIX rules count the offset westwards, so the sign looks reversed: "JST-9" is nine hours
    // ahead of UTC.
    static void use_zone(const char* rule) {
        setenv("TZ", rule, 1);
        tzset();
    }

private:
    // Empty when TZ was not set at all; TearDown then removes the variable instead of giving it a
    // value.
    std::optional<std::string> m_saved_tz;
};

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t ticks(const FILETIME& ft) {
    return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// The low half comes first in FILETIME: 0x0000000100000000 becomes low 0, high 1.
FILETIME filetime(uint64_t v) {
    return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
}

// The third field of SYSTEMTIME is the day of the week, ahead of the day. It stays 0 here, so a
// test that wants a weekday has to get it from a conversion.
SYSTEMTIME st(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
    return SYSTEMTIME{y, mo, 0, d, h, mi, s, ms};
}

struct RoundTrip {
    SYSTEMTIME time;
    uint64_t filetime; // 100 ns since 1601-01-01, worked out by hand
    WORD day_of_week;  // 0 = Sunday
};

// The rows cover tick 0, the day after February in a century year without a leap day, a leap day,
// and the last millisecond of year 30827. For 1970-01-01 the sum is 134774 days of 864,000,000,000
// ticks, which is 116,444,736,000,000,000 or 0x019DB1DED53E8000.
const RoundTrip kRoundTrips[] = {
    {st(1601, 1, 1), 0x0ull, 1},
    {st(1900, 3, 1), 0x014F6598C43F8000ull, 4},
    {st(1970, 1, 1), 0x019DB1DED53E8000ull, 4},
    {st(2000, 2, 29, 12, 34, 56, 789), 0x01BF82B162C9FC50ull, 2},
    {st(2024, 12, 31, 23, 59, 59, 999), 0x01DB5BE019BA18F0ull, 2},
    {st(2026, 1, 5, 9, 0, 0), 0x01DC7E21AC0FA800ull, 1},
    {st(9999, 12, 31, 23, 59, 59, 999), 0x24C85A5ED1C018F0ull, 5},
    {st(30827, 12, 31, 23, 59, 59, 999), 0x7FFF35F4F06C58F0ull, 5},
};

TEST_F(TimeTest, SystemTimeAndFileTimeRoundTrip) {
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(testing::Message() << c.time.wYear << "-" << c.time.wMonth << "-" << c.time.wDay);
        FILETIME ft{};
        SYSTEMTIME in = c.time;
        // No row falls on a Saturday, so a weekday merely carried through would show up in the
        // last check.
        in.wDayOfWeek = 6; // ignored on the way in
        ASSERT_TRUE(SystemTimeToFileTime(&in, &ft));
        EXPECT_EQ(ticks(ft), c.filetime);
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wMonth, c.time.wMonth);
        EXPECT_EQ(back.wDay, c.time.wDay);
        EXPECT_EQ(back.wHour, c.time.wHour);
        EXPECT_EQ(back.wMinute, c.time.wMinute);
        EXPECT_EQ(back.wSecond, c.time.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
        EXPECT_EQ(back.wDayOfWeek, c.day_of_week);
    }
}

TEST_F(TimeTest, ImpossibleTimesAreRefused) {
    struct Case {
        const char* name;
        SYSTEMTIME time;
    } cases[] = {
        {"1900 is no leap year", st(1900, 2, 29)},
        {"2001 is no leap year", st(2001, 2, 29)},
        {"February 30th", st(2000, 2, 30)},
        {"April 31st", st(2024, 4, 31)},
        {"month 0", st(2024, 0, 1)},
        {"month 13", st(2024, 13, 1)},
        {"day 0", st(2024, 1, 0)},
        {"hour 24", st(2024, 1, 1, 24)},
        {"minute 60", st(2024, 1, 1, 0, 60)},
        {"second 60", st(2024, 1, 1, 0, 0, 60)},
        {"millisecond 1000", st(2024, 1, 1, 0, 0, 0, 1000)},
        {"before 1601", st(1600, 12, 31, 23, 59, 59, 999)},
        {"after 30827", st(30828, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A recognisable pattern, so that a write to the output by a refused call would be seen.
        FILETIME ft{0x11111111, 0x22222222};
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(SystemTimeToFileTime(&c.time, &ft));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(ft.dwLowDateTime, 0x11111111u); // untouched
    }
    // The smallest value with the top bit set, which would be negative as a signed number.
    FILETIME top = filetime(0x8000000000000000ull);
    SYSTEMTIME out{};
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(FileTimeToSystemTime(&top, &out));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(TimeTest, LocalFileTimesFollowTheHostZoneAtThatInstant) {
    struct Case {
        const char* zone;
        SYSTEMTIME utc;
        int64_t offset_minutes;
    } cases[] = {
        {"JST-9", st(2025, 7, 1, 12, 0, 0), 9 * 60},
        {"JST-9", st(1601, 1, 1, 0, 0, 0), 9 * 60},
        {"CET-1CEST,M3.5.0,M10.5.0/3", st(2025, 1, 15, 12, 0, 0, 250), 60},
        {"CET-1CEST,M3.5.0,M10.5.0/3", st(2025, 7, 1, 12, 0, 0), 120},
        {"EST5EDT,M3.2.0,M11.1.0", st(2025, 7, 1, 12, 0, 0), -4 * 60},
        {"UTC0", st(2025, 7, 1, 12, 0, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        use_zone(c.zone);
        FILETIME utc{}, local{}, back{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.utc, &utc));
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        // One minute is 600,000,000 ticks. West of UTC the unsigned difference wraps and the cast
        // makes it negative: in New York in July it is -240 minutes, or -144,000,000,000 ticks.
        EXPECT_EQ(static_cast<int64_t>(ticks(local) - ticks(utc)), c.offset_minutes * 600'000'000);
        ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
        // The way back is exact because no case lies in the hour of a clock change, where one
        // local time can stand for two instants.
        EXPECT_EQ(ticks(back), ticks(utc));
    }
}

TEST_F(TimeTest, ManualWallClockStartsAtItsInstantAndMovesWithTheClock) {
    use_zone("JST-9");
    clock_set_manual(true);
    SYSTEMTIME now{};
    GetSystemTime(&now);
    EXPECT_EQ(now.wYear, 2026);
    EXPECT_EQ(now.wMonth, 1);
    EXPECT_EQ(now.wDay, 5);
    EXPECT_EQ(now.wDayOfWeek, 1);
    EXPECT_EQ(now.wHour, 9);
    EXPECT_EQ(now.wMinute, 0);
    EXPECT_EQ(now.wSecond, 0);
    EXPECT_EQ(now.wMilliseconds, 0);

    // 61,500 ms are 1 minute, 1 second and 500 ms, so 09:00:00.000 becomes 09:01:01.500 UTC, and
    // 18:01 in Japan.
    clock_advance(61'500);
    GetSystemTime(&now);
    EXPECT_EQ(now.wMinute, 1);
    EXPECT_EQ(now.wSecond, 1);
    EXPECT_EQ(now.wMilliseconds, 500);
    GetLocalTime(&now);
    EXPECT_EQ(now.wHour, 18);
    EXPECT_EQ(now.wMinute, 1);

    // A year before 2011, as the suite's clock check wants to see in a test.
    ASSERT_TRUE(clock_set_wall(st(2010, 12, 31, 14, 59, 59)));
    // 14:59:59 UTC is 23:59:59 in Japan. One more second changes second, day, month and year
    // together, to Saturday 1 January 2011.
    clock_advance(1000);
    GetLocalTime(&now);
    EXPECT_EQ(now.wYear, 2011);
    EXPECT_EQ(now.wMonth, 1);
    EXPECT_EQ(now.wDay, 1);
    EXPECT_EQ(now.wHour, 0);
    EXPECT_EQ(now.wDayOfWeek, 6);

    EXPECT_FALSE(clock_set_wall(st(2011, 2, 29)));
}

TEST_F(TimeTest, SettingTheTimeIsRecordedOnly) {
    use_zone("JST-9");
    clock_set_manual(true);
    EXPECT_FALSE(requested_system_time().has_value());
    SYSTEMTIME wanted = st(2025, 3, 10, 1, 2, 3, 4);
    SetLastError(0xdeadbeef);
    ASSERT_TRUE(SetSystemTime(&wanted));
    auto got = requested_system_time();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->wYear, 2025);
    EXPECT_EQ(got->wHour, 1);
    EXPECT_EQ(got->wMilliseconds, 4);
    // st() left the weekday at 0, so the 1 (Monday) was worked out when the request was recorded.
    EXPECT_EQ(got->wDayOfWeek, 1);
    // The clock itself did not move.
    SYSTEMTIME now{};
    GetSystemTime(&now);
    EXPECT_EQ(now.wYear, 2026);

    // Local time is recorded as UTC.
    SYSTEMTIME local = st(2025, 3, 10, 8, 0, 0);
    ASSERT_TRUE(SetLocalTime(&local));
    got = requested_system_time();
    ASSERT_TRUE(got.has_value());
    // 08:00 on the 10th in Japan, less nine hours, is 23:00 UTC on the 9th.
    EXPECT_EQ(got->wDay, 9);
    EXPECT_EQ(got->wHour, 23);

    SYSTEMTIME bad = st(2025, 2, 29);
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(SetSystemTime(&bad));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // The reset drops the recorded request as well.
    clock_reset_for_tests();
    EXPECT_FALSE(requested_system_time().has_value());
}

// The results are exactly -1, 0 and 1, and the comparison is unsigned: 0x7FFFFFFFFFFFFFFF sorts
// below 0x8000000000000000, where a signed one would say the opposite.
TEST_F(TimeTest, CompareFileTime) {
    struct Case {
        uint64_t a, b;
        LONG expected;
    } cases[] = {
        {0, 0, 0},
        {1, 0, 1},
        {0, 1, -1},
        {0x0000000100000000ull, 0x00000000FFFFFFFFull, 1}, // the high part decides
        {0x7FFFFFFFFFFFFFFFull, 0x8000000000000000ull, -1},
    };
    for (const auto& c : cases) {
        FILETIME a = filetime(c.a), b = filetime(c.b);
        EXPECT_EQ(CompareFileTime(&a, &b), c.expected) << std::hex << c.a << " " << c.b;
    }
}

} // namespace
} // namespace olza::test
