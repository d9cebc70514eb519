#pragma once
// The result screen's figure: a calculation's input points, its results and its lines and
// circles entered into the figure window (which must exist) and drawn fitted to them.

#include "programs/crosscalc/calc_record.h"
#include "programs/crosscalc/recompute.h"

namespace olza::crosscalc {

inline constexpr int kBaseLineKind = 101;
inline constexpr int kHelpLineKind = 102;

void DrawResultFigure(const CalcRecord& record, const Outcome& outcome);

} // namespace olza::crosscalc
