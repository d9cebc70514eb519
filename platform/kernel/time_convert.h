#pragma once
// Private to platform/kernel: calendar arithmetic between SYSTEMTIME and FILETIME values
// (100 ns units since 1601-01-01 UTC), on the proleptic Gregorian calendar.

#include "platform/core/types.h"

#include <cstdint>
#include <optional>

namespace olza::kernel_detail {

inline constexpr uint64_t kTicksPerMs = 10'000;
inline constexpr uint64_t kTicksPerSecond = 10'000'000;
// 1601-01-01 to 1970-01-01.
inline constexpr int64_t kUnixEpochSeconds = 11'644'473'600;

// Days since 1970-01-01 of a date (month 1..12).
constexpr int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// nullopt for an impossible date or time, or a year outside 1601..30827.
std::optional<uint64_t> filetime_from_systemtime(const SYSTEMTIME& st);
// nullopt for values with the top bit set, as the device refuses them.
std::optional<SYSTEMTIME> systemtime_from_filetime(uint64_t ticks);

inline uint64_t ticks_of(const FILETIME& ft) {
    return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
inline FILETIME filetime_of(uint64_t ticks) {
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

// The wall clock now, UTC, in FILETIME ticks (clock.cpp).
uint64_t wall_now_ticks();
// time.cpp: forgets the SetSystemTime request.
void reset_requested_time();

} // namespace olza::kernel_detail
