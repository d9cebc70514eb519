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

// Times before this (2026-01-01 00:00:00 UTC, this build's release) come from a receiver that does
// not know the time yet, or a corrupt frame; they never reach the clock.
inline constexpr int64_t kEarliestClockSeconds = 1767225600;

// Unix seconds (UTC) of the fix, advanced by the time since it arrived; nullopt for a time
// before the earliest clock time or beyond what a SYSTEMTIME holds.
std::optional<int64_t> GpsFixUnixSeconds(const GpsFixTime& fix, uint32_t now_tick);

// Sets the clock to a UTC time; false when it was not set.
using ClockSetter = std::function<bool(const SYSTEMTIME& utc)>;
// Replaces where the clock time goes; an empty setter restores the default, SetSystemTime.
void SetClockSetter(ClockSetter setter);
// True when the setter set the clock to the fix's time.
bool SetClockFromGps(const GpsFixTime& fix, uint32_t now_tick);

} // namespace olza::gnss
