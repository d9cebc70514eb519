/*
 * Turns values into the text of list cells, and reads the date text back. LogDateText and
 * ReadLogDateText share one fixed layout, so a change to either must be made in both.
 */
#include "programs/restorer/list_cells.h"

#include "outside/mathkit/mathkit.h"
#include "platform/core/format.h"

#include <cmath>

namespace olza::restorer {

std::u16string LogDateText(const RecoveryDateTime& at) {
    return olza::format(u"%04d/%02d/%02d %02d:%02d", at.year, at.month, at.day, at.hour, at.minute);
}

bool ReadLogDateText(std::u16string_view text, RecoveryDateTime* at) {
    // The layout is 16 characters, as in "2026/12/14 09:30". Digits are taken by position;
    // separators, value ranges and any further text are not checked.
    if (text.size() < 16)
        return false;
    auto number = [&](size_t from, size_t count, int* out) {
        int v = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < u'0' || text[i] > u'9')
                return false;
            v = v * 10 + (text[i] - u'0');
        }
        *out = v;
        return true;
    };
    RecoveryDateTime t;
    if (!number(0, 4, &t.year) || !number(5, 2, &t.month) || !number(8, 2, &t.day) ||
        !number(11, 2, &t.hour) || !number(14, 2, &t.minute))
        return false;
    *at = t;
    return true;
}

std::u16string AngleCell(double dms, int secDecimals) {
    Calc_dmsrad(&dms);
    WCHAR out[128] = {};
    Calc_angpr(dms, 9, secDecimals, 1, out);
    return out;
}

std::u16string DistanceCell(double value, int intDigits, int decimals) {
    WCHAR out[128] = {};
    Calc_fmpr(value, intDigits, decimals, 1, out);
    return out;
}

std::u16string FormatDegrees(double degrees) {
    // A damaged record's value has no degree text (nor may it overflow the whole degrees).
    if (!std::isfinite(degrees) || std::fabs(degrees) > 1e6)
        return u"";
    // For example, 12.5125 degrees is 45045 seconds, split into 750 minutes and 45 seconds, then
    // 12 degrees and 30 minutes: "12-30-45.000000".
    double seconds = std::fabs(degrees) * 3600.0;
    // Applied to the total before the split, so a total raised to a full minute carries over
    // instead of showing 60 seconds.
    Calc_marrtn(6, 1, &seconds);
    double minutes = std::floor(seconds / 60.0);
    seconds -= minutes * 60.0;
    const double whole = std::floor(minutes / 60.0);
    minutes -= whole * 60.0;
    return olza::format(u"%d-%02d-%09.6f", static_cast<int>(whole), static_cast<int>(minutes), seconds);
}

} // namespace olza::restorer
