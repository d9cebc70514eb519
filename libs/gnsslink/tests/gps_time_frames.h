#pragma once
// For the device clock's tests and fuzz harness: the receiver's two time frames laid out byte by
// byte, and a GPS time as a civil date worked out apart from the link's own conversion: days from
// 1980-01-06 by the civil calendar's arithmetic (400-year eras from 1 March of year 0).

#include "libs/gnsslink/protocol/frames.h"

#include <compare>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string_view>
#include <vector>

namespace olza::gnss::test {

// A type-21 time answer: texts at frame offsets 4 (7 characters), 11 (4), 15 (2, the leap
// seconds), 17 (4) and 21 (3).
inline std::vector<uint8_t> TimeAnswer(std::string_view leap_text) {
    std::vector<uint8_t> data(20, ' ');
    for (size_t i = 0; i < leap_text.size() && i < 2; ++i)
        data[11 + i] = static_cast<uint8_t>(leap_text[i]);
    return BuildStxFrame(21, data);
}

// A type-49 position frame of an RTK fixed solution; the time of week (ms) and the week
// big-endian at frame offsets 33 and 37.
inline std::vector<uint8_t> PositionFrameAt(uint32_t time_of_week_ms, uint16_t week) {
    std::vector<uint8_t> data(57, 0);
    data[3] = 0x48;
    for (size_t i = 0; i < 4; ++i)
        data[29 + i] = static_cast<uint8_t>(time_of_week_ms >> (24 - 8 * i));
    data[33] = static_cast<uint8_t>(week >> 8);
    data[34] = static_cast<uint8_t>(week);
    return BuildStxFrame(49, data);
}

struct CivilTime {
    int64_t year = 0;
    int month = 0, day = 0, hour = 0, minute = 0, second = 0;
    auto operator<=>(const CivilTime&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const CivilTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d:%02d:%02d", static_cast<long long>(t.year),
                  t.month, t.day, t.hour, t.minute, t.second);
    return out << text;
}

inline int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// Days from 1 March of year 0 to a date.
inline int64_t DayNumber(int64_t year, int month, int day) {
    const int64_t y = month <= 2 ? year - 1 : year;
    const int64_t era = FloorDiv(y, 400);
    const int64_t year_of_era = y - era * 400;
    const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    return era * 146097 + year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
}

// The civil date and time of a count of seconds from 1980-01-06 00:00:00.
inline CivilTime GpsCivilTime(int64_t seconds) {
    const int64_t days = FloorDiv(seconds, 86400) + DayNumber(1980, 1, 6);
    const int64_t of_day = seconds - FloorDiv(seconds, 86400) * 86400;
    const int64_t era = FloorDiv(days, 146097);
    const int64_t day_of_era = days - era * 146097;
    const int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const int64_t month_index = (5 * day_of_year + 2) / 153; // 0 for March
    CivilTime t;
    t.day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
    t.month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
    t.year = year_of_era + era * 400 + (t.month <= 2 ? 1 : 0);
    t.hour = static_cast<int>(of_day / 3600);
    t.minute = static_cast<int>(of_day / 60 % 60);
    t.second = static_cast<int>(of_day % 60);
    return t;
}

// The civil time the receiver's frames stand for: the week, the raw time of week (GPS time, in
// ms), less the leap seconds, plus the ms since the frame arrived; whole seconds.
inline CivilTime FrameCivilTime(uint16_t week, uint32_t raw_time_of_week_ms, int leap_seconds,
                                int64_t elapsed_ms) {
    const int64_t ms =
        int64_t{week} * 604800000 + raw_time_of_week_ms - int64_t{leap_seconds} * 1000 + elapsed_ms;
    return GpsCivilTime(FloorDiv(ms, 1000));
}

// The clock's window, as civil times: from the first, before the second.
inline constexpr CivilTime kClockFrom{2026, 1, 1, 0, 0, 0};
inline constexpr CivilTime kClockBefore{2038, 11, 21, 0, 0, 0};

} // namespace olza::gnss::test
