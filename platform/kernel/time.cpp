/*
 * Converts between FILETIME ticks, SYSTEMTIME fields and the host's local time, and backs the
 * public time calls with those conversions. The public functions turn their input into ticks or
 * fields through helpers that return an empty optional on failure, which becomes FALSE with
 * ERROR_INVALID_PARAMETER. Zone shifts go through the C library, in whole seconds since 1970.
 * Setting the time only stores a UTC value in one mutex-guarded record, which
 * requested_system_time() reads and reset_requested_time() empties.
 */
#include "platform/kernel/time.h"

#include "platform/core/errors.h"
#include "platform/core/no_destroy.h"
#include "platform/kernel/time_convert.h"

#include <time.h>

#include <mutex>

namespace olza::kernel_detail {
namespace {

// Century years are leap only when divisible by 400: 1900 is not, 2000 is.
constexpr bool is_leap(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must be 1..12, since it indexes the table as m - 1.
constexpr unsigned days_in_month(int64_t y, unsigned m) {
    constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : days[m - 1];
}

// Inverse of days_from_civil.
void civil_from_days(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    // Moves day 0 to 0000-03-01. Years then start in March, so a leap day falls at the very end of
    // a year and shifts no other month.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. For 1970-01-01, z is 719468, era 4 and doe
    // 135080, which gives yoe 369, doy 306 and mp 10: January 1st.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next civil year: 369
    // + 1600 + 1 = 1970.
    y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

struct Requested {
    std::mutex lock;
    std::optional<SYSTEMTIME> time;
};

Requested& requested() {
    static NoDestroy<Requested> r;
    return r.get();
}

// The host zone's offset from UTC, in seconds, at a UTC instant.
int64_t utc_offset_at(int64_t unix_seconds) {
    time_t t = static_cast<time_t>(unix_seconds);
    tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return 0;
    // Positive east of UTC, so local time is UTC plus this value.
    return local.tm_gmtoff;
}

// The UTC instant of a local wall time, in seconds; ambiguous and skipped times follow mktime.
std::optional<int64_t> utc_of_local(int64_t local_seconds) {
    // Read as if it were UTC, so that gmtime_r only splits the wall time into fields and applies
    // no zone; mktime then interprets those fields as local time.
    time_t t = static_cast<time_t>(local_seconds);
    tm fields{};
    if (gmtime_r(&t, &fields) == nullptr)
        return std::nullopt;
    // Lets mktime work out whether daylight saving applies; gmtime_r has left 0 here, which would
    // claim standard time.
    fields.tm_isdst = -1;
    time_t utc = mktime(&fields);
    if (utc == static_cast<time_t>(-1)) {
        // -1 is also 1969-12-31 23:59:59 UTC; fall back to the offset at the local instant.
        return local_seconds - utc_offset_at(local_seconds);
    }
    return static_cast<int64_t>(utc);
}

} // namespace

std::optional<uint64_t> filetime_from_systemtime(const SYSTEMTIME& st) {
    // The month is checked before days_in_month uses it as an index.
    if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
        st.wDay > days_in_month(st.wYear, st.wMonth) || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 ||
        st.wMilliseconds > 999)
        return std::nullopt;
    int64_t days = days_from_civil(st.wYear, st.wMonth, st.wDay) - days_from_civil(1601, 1, 1);
    // Not negative, because the year is at least 1601. 1601-01-02 00:00:01.005 gives 86401 seconds
    // and then 864,010,050,000 ticks.
    auto seconds = static_cast<uint64_t>(days * 86400 + st.wHour * 3600 + st.wMinute * 60 + st.wSecond);
    return seconds * kTicksPerSecond + st.wMilliseconds * kTicksPerMs;
}

std::optional<SYSTEMTIME> systemtime_from_filetime(uint64_t ticks) {
    if (ticks >= 0x8000000000000000ull)
        return std::nullopt;
    // Anything below a millisecond is dropped: 19,999 ticks become 1 ms, so converting back may
    // not restore the same ticks.
    uint64_t ms_total = ticks / kTicksPerMs;
    auto days = static_cast<int64_t>(ms_total / 86'400'000);
    uint64_t ms_of_day = ms_total % 86'400'000;
    int64_t y;
    unsigned m, d;
    civil_from_days(days + days_from_civil(1601, 1, 1), y, m, d);
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    // 1601-01-01 was a Monday.
    st.wDayOfWeek = static_cast<WORD>((days + 1) % 7);
    st.wHour = static_cast<WORD>(ms_of_day / 3'600'000);
    st.wMinute = static_cast<WORD>(ms_of_day / 60'000 % 60);
    st.wSecond = static_cast<WORD>(ms_of_day / 1000 % 60);
    st.wMilliseconds = static_cast<WORD>(ms_of_day % 1000);
    return st;
}

void reset_requested_time() {
    auto& r = requested();
    std::lock_guard g(r.lock);
    r.time.reset();
}

namespace {

std::optional<uint64_t> to_local(uint64_t utc_ticks) {
    auto unix_seconds = static_cast<int64_t>(utc_ticks / kTicksPerSecond) - kUnixEpochSeconds;
    // Adds the offset to the full tick count, keeping the fraction of a second. Zones west of UTC
    // can push early 1601 below zero, which FILETIME cannot hold.
    int64_t local =
        static_cast<int64_t>(utc_ticks) + utc_offset_at(unix_seconds) * static_cast<int64_t>(kTicksPerSecond);
    if (local < 0)
        return std::nullopt;
    return static_cast<uint64_t>(local);
}

std::optional<uint64_t> to_utc(uint64_t local_ticks) {
    auto local_seconds = static_cast<int64_t>(local_ticks / kTicksPerSecond) - kUnixEpochSeconds;
    auto utc_seconds = utc_of_local(local_seconds);
    if (!utc_seconds)
        return std::nullopt;
    // mktime works in whole seconds, so the fraction of a second is put back here.
    int64_t utc = (*utc_seconds + kUnixEpochSeconds) * static_cast<int64_t>(kTicksPerSecond) +
                  static_cast<int64_t>(local_ticks % kTicksPerSecond);
    if (utc < 0)
        return std::nullopt;
    return static_cast<uint64_t>(utc);
}

} // namespace
} // namespace olza::kernel_detail

using namespace olza::kernel_detail;

void GetSystemTime(LPSYSTEMTIME utc) {
    if (utc)
        *utc = systemtime_from_filetime(wall_now_ticks()).value_or(SYSTEMTIME{});
}

void GetLocalTime(LPSYSTEMTIME local) {
    if (!local)
        return;
    // Read once, so the UTC fallback shows the same instant if the shift to local time fails.
    uint64_t utc = wall_now_ticks();
    *local = systemtime_from_filetime(to_local(utc).value_or(utc)).value_or(SYSTEMTIME{});
}

BOOL SetSystemTime(const SYSTEMTIME* utc) {
    if (!utc || !filetime_from_systemtime(*utc)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& r = requested();
    std::lock_guard g(r.lock);
    // The round trip fills in the weekday that matches the date, whatever the caller passed. The
    // result always exists, as the year limit of 30827 keeps the ticks below 2^63.
    r.time = *systemtime_from_filetime(*filetime_from_systemtime(*utc));
    return TRUE;
}

BOOL SetLocalTime(const SYSTEMTIME* local) {
    // An empty result passes down the chain, so one check covers a null pointer, an impossible
    // time and a failed zone shift.
    auto ticks = local ? filetime_from_systemtime(*local) : std::nullopt;
    auto utc = ticks ? to_utc(*ticks) : std::nullopt;
    auto st = utc ? systemtime_from_filetime(*utc) : std::nullopt;
    if (!st) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Checks the year again: the last hours of 30827 in a zone west of UTC fall in 30828 and are
    // refused there.
    return SetSystemTime(&*st);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME ft) {
    auto ticks = st && ft ? filetime_from_systemtime(*st) : std::nullopt;
    if (!ticks) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *ft = filetime_of(*ticks);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st) {
    auto value = ft && st ? systemtime_from_filetime(ticks_of(*ft)) : std::nullopt;
    if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *st = *value;
    return TRUE;
}

// The output is written only after the conversion has succeeded, so it stays untouched on failure
// and both pointers may name the same FILETIME.
BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local) {
    auto value = utc && local ? to_local(ticks_of(*utc)) : std::nullopt;
    if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *local = filetime_of(*value);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME utc) {
    auto value = local && utc ? to_utc(ticks_of(*local)) : std::nullopt;
    if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *utc = filetime_of(*value);
    return TRUE;
}

// Compares the joined 64-bit values as unsigned. Both pointers must be valid.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
    uint64_t x = ticks_of(*a);
    uint64_t y = ticks_of(*b);
    return x < y ? -1 : x > y ? 1 : 0;
}

namespace olza {
// Returns a copy made under the lock, empty until a request succeeds.
std::optional<SYSTEMTIME> requested_system_time() {
    auto& r = requested();
    std::lock_guard g(r.lock);
    return r.time;
}
} // namespace olza
