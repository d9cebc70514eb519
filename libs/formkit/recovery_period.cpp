/*
 * Works out the period offered for a recovery and checks the order of a period. Times are arrays
 * running from year down to minute, so they compare field by field from the left. Stepping back a
 * day goes through file time, so that month and year ends come out right.
 */
#include "libs/formkit/recovery_period.h"

#include "libs/formkit/local_time.h"
#include "libs/formkit/message_box.h"

#include "platform/core/constants.h"
#include "platform/kernel/time.h"

namespace olza::formkit {
namespace {

constexpr uint64_t kDayTicks = 24ull * 60 * 60 * 10000000; // in 100-ns file-time units

// The calendar day before year-month-day.
RecoveryTime day_before(int year, int month, int day) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    FILETIME f{};
    SystemTimeToFileTime(&t, &f);
    // The halves are joined before the subtraction so that a borrow from the low one reaches the
    // high one.
    const uint64_t ticks = ((static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime) - kDayTicks;
    f = FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    FileTimeToSystemTime(&f, &t);
    return {t.wYear, t.wMonth, t.wDay, 0, 0};
}

} // namespace

RecoveryPeriod DefaultRecoveryPeriod() {
    uint16_t y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    SplitLocalTime(&y, &mo, &d, &h, &mi, &sec);
    RecoveryPeriod p;
    p.end = {y, mo, d, h, mi};
    // At 05:30 on 1 May the start is 06:00 on 30 April; at 06:00 sharp it equals the end.
    p.start = h < 6 ? day_before(y, mo, d) : RecoveryTime{y, mo, d, 0, 0};
    p.start[3] = 6;
    p.start[4] = 0;
    return p;
}

int EndBeforeStart(const RecoveryTime& start, const RecoveryTime& end) {
    for (int i = 0; i < 5; ++i) {
        if (start[static_cast<size_t>(i)] == end[static_cast<size_t>(i)])
            continue;
        // The first differing field decides: 10:30 to 09:45 on one day gives 3, the hour.
        return start[static_cast<size_t>(i)] > end[static_cast<size_t>(i)] ? i : -1;
    }
    return -1;
}

void EndBeforeStartBox(HWND owner) {
    TMessageBox(owner, u"終了日時が開始日時より\n前になっています。\n日時を確認してください。", u"エラー",
                MB_OK | MB_ICONHAND);
}

} // namespace olza::formkit
