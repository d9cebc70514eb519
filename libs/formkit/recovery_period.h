#pragma once
// The period of a recovery from the safety log: what the recovery screens offer and what they
// take. The offer runs from 06:00 of the working day to this minute; before six the working day
// began at six the day before, since 06:00 today would end the period before it starts. A period
// that ends before it starts selects nothing and is refused with a box that says so; a run whose
// period held nothing to recover says that instead of a plain "finished".

#include "libs/formkit/formkit_export.h"

#include "platform/core/types.h"

#include <array>

namespace olza::formkit {

// Year (four digits), month, day, hour, minute.
using RecoveryTime = std::array<int, 5>;

struct RecoveryPeriod {
    RecoveryTime start{}, end{};
};

// From 06:00 of the working day to the local time now.
FORMKIT_API RecoveryPeriod DefaultRecoveryPeriod();
// The field (0 year .. 4 minute) where an end that lies before its start first differs from it;
// -1 when the end is not before the start.
FORMKIT_API int EndBeforeStart(const RecoveryTime& start, const RecoveryTime& end);
// The box that refuses such a period: "エラー" with the stop icon, owned by `owner`.
FORMKIT_API void EndBeforeStartBox(HWND owner);

// The end box's text after a run over a period that held nothing of what was asked for.
inline constexpr char16_t kNothingInPeriod[] =
    u"指定された日時の範囲に\n復旧するデータが\nありませんでした。";

} // namespace olza::formkit
