#pragma once
// Setting the device clock from the receiver's GPS time on the first RTK fix. The time is
// worked out in 64 bits and checked, then set as the system time (UTC) with the platform's
// SetSystemTime; tests may put another setter in its place.

#include "platform/core/types.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace olza::gnss {

struct GpsFixTime {
    int64_t week = 0;
    int64_t time_of_week_ms = 0; // leap seconds already removed
    uint32_t arrival_tick = 0;   // GetTickCount when the frame arrived
};

// The clock takes a time from this (2026-01-01 00:00:00 UTC, this build's release): an earlier one
// comes from a receiver that does not know the time yet (1980), one that counts its ten-bit week a
// rollover (1024 weeks, 19.6 years) short, or a corrupt frame.
inline constexpr int64_t kEarliestClockSeconds = 1767225600;
// ... and before this (2038-11-21 00:00:00 UTC, the start of GPS week 3072, the next rollover of
// the ten-bit week): a later time comes from a corrupt frame (2099, week 65535) or a receiver that
// counts a rollover too many. The window is shorter than a rollover, so a time a rollover off
// either way lies outside it, and longer than a collector's years of service.
inline constexpr int64_t kLatestClockSeconds = 2173910400;

// Unix seconds (UTC) of the fix, advanced by the time since it arrived; nullopt for a time
// outside the clock's window (a time of week outside the week included).
std::optional<int64_t> GpsFixUnixSeconds(const GpsFixTime& fix, uint32_t now_tick);

// Sets the clock to a UTC time; false when it was not set.
using ClockSetter = std::function<bool(const SYSTEMTIME& utc)>;
// Replaces where the clock time goes; an empty setter restores the default, SetSystemTime.
void SetClockSetter(ClockSetter setter);
// True when the setter set the clock to the fix's time.
bool SetClockFromGps(const GpsFixTime& fix, uint32_t now_tick);

} // namespace olza::gnss
