/*
 * Converts GPS time to a Japan Standard Time calendar date by way of Unix seconds and FILETIME.
 */
#include "libs/gnsslink/protocol/gps_pos_rec.h"

#include "platform/kernel/time.h"

namespace olza::gnss {

bool GpsTimeToJst(int64_t week, int64_t seconds_of_week, SYSTEMTIME& out) {
    // 64-bit seconds: the signed 32-bit count runs out in 2038.
    int64_t seconds = GpsToUnixSeconds(week, seconds_of_week) + kJstOffsetSeconds;
    // A negative count would become a huge one in the unsigned conversion below.
    if (seconds < 0)
        return false;
    uint64_t ticks = static_cast<uint64_t>(seconds) * 10000000ull + 116444736000000000ull;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return FileTimeToSystemTime(&ft, &out) != FALSE;
}

} // namespace olza::gnss
