#pragma once
// Wall-clock time: UTC and local time (the host's time zone), FILETIME conversions. Under the
// manual clock the wall clock starts at clock_set_wall()'s instant and moves with the clock.

#include "platform/core/types.h"

#include <optional>

void GetSystemTime(LPSYSTEMTIME utc);
void GetLocalTime(LPSYSTEMTIME local);
// The device would set its clock; here the request is recorded (requested_system_time()) and
// the host clock is left alone. FALSE with ERROR_INVALID_PARAMETER for an impossible time.
BOOL SetSystemTime(const SYSTEMTIME* utc);
BOOL SetLocalTime(const SYSTEMTIME* local);

// FALSE with ERROR_INVALID_PARAMETER for an impossible date or time (wDayOfWeek is ignored) or
// a year outside 1601..30827.
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME ft);
// Fills wDayOfWeek (0 = Sunday). FALSE for values of 2^63 and above.
BOOL FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st);
// The host time zone's offset at that instant (daylight saving time included).
BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME utc);
// -1, 0 or 1.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);

namespace olza {
// The last time SetSystemTime or SetLocalTime asked for, as UTC.
std::optional<SYSTEMTIME> requested_system_time();
} // namespace olza
