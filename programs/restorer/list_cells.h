#pragma once
// The cell texts of the safety-log lists: the row's date, angles and distances as the helper
// library writes them, the degree text of a GNSS position, and reading a row's date back.

#include "programs/restorer/recovery_kinds.h"

#include <string>
#include <string_view>

namespace olza::restorer {

// "%04d/%02d/%02d %02d:%02d".
std::u16string LogDateText(const RecoveryDateTime& at);
// The date-time of a row's first 16 characters; false when they are not a date text.
bool ReadLogDateText(std::u16string_view text, RecoveryDateTime* at);

// A stored ddd.mmss angle, seconds with `secDecimals` decimals, right-aligned in 9.
std::u16string AngleCell(double dms, int secDecimals = 0);
// A distance rounded half up to `decimals`, its integer part in at least `intDigits`.
std::u16string DistanceCell(double value, int intDigits = 4, int decimals = 3);
// Degrees as "%d-%02d-%09.6f", seconds rounded half up to six decimals, without the sign;
// empty for a value no position has (not finite, beyond a million degrees).
std::u16string FormatDegrees(double degrees);

} // namespace olza::restorer
