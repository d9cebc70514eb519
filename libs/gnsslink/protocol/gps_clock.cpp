/*
 * Turns a GPS fix into a checked UTC time and hands it to the replaceable setter, or to the system
 * clock when none is installed.
 */
#include "libs/gnsslink/protocol/gps_clock.h"

#include "libs/gnsslink/protocol/gps_pos_rec.h"
#include "platform/kernel/time.h"

#include <mutex>

namespace olza::gnss {

namespace {

bool set_system_time(const SYSTEMTIME& utc) {
    return SetSystemTime(&utc) != FALSE;
}

std::mutex g_mutex;
ClockSetter g_setter;

} // namespace

std::optional<int64_t> GpsFixUnixSeconds(const GpsFixTime& fix, uint32_t now_tick) {
    // Bounding both values first keeps the 64-bit arithmetic below from overflowing.
    if (fix.week < 0 || fix.week > 100000 || fix.time_of_week_ms < 0 || fix.time_of_week_ms >= 604800000LL)
        return std::nullopt;
    // Unsigned 32-bit subtraction survives the tick counter's wrap: arrival at 0xFFFFFF00 and now
    // 0x100 give 512 ms.
    int64_t elapsed = static_cast<uint32_t>(now_tick - fix.arrival_tick);
    int64_t seconds = GpsToUnixSeconds(fix.week, (fix.time_of_week_ms + elapsed) / 1000);
    if (seconds < kEarliestClockSeconds || seconds >= kLatestClockSeconds)
        return std::nullopt;
    return seconds;
}

void SetClockSetter(ClockSetter setter) {
    std::lock_guard lock(g_mutex);
    g_setter = std::move(setter);
}

bool SetClockFromGps(const GpsFixTime& fix, uint32_t now_tick) {
    std::optional<int64_t> seconds = GpsFixUnixSeconds(fix, now_tick);
    if (!seconds)
        return false;
    // FILETIME counts 100 ns units from 1601; the constant is the distance to 1970.
    uint64_t ticks = static_cast<uint64_t>(*seconds) * 10000000ull + 116444736000000000ull;
    FILETIME ft{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{};
    if (!FileTimeToSystemTime(&ft, &utc))
        return false;
    // The setter is copied under the lock but called outside it, so it may itself call
    // SetClockSetter.
    ClockSetter setter;
    {
        std::lock_guard lock(g_mutex);
        setter = g_setter;
    }
    return setter ? setter(utc) : set_system_time(utc);
}

} // namespace olza::gnss
