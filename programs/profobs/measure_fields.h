#pragma once
// What the backsight (142) and the observation (132) share: the instrument's measuring events on
// their slope distance and angle fields, the added distance shown with its station and plus, and
// the target-height list kept as the remembered heights.

#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

class CDialog;

namespace olza::profobs {

struct ProfMeasureFields {
    TEditDbl& sd;
    TEditDms& ha;
    TEditDms& va;
};

// Events 40, 41, 22, 42 and 70 as both screens take them; `trigger` keeps the last of 40 and 41.
// A measurement to be recorded posts the record step to the screen; 70 returns true (the caller
// moves the focus to 次へ>).
bool ProfMeasureEvent(CDialog& screen, const ProfMeasureFields& f, int code, int* trigger);

void ProfShowStation(TEditDbl& added, TEditInt& station, TEditDbl& plus, double value);
void ProfKeepHeights(TComboDbl& list);

} // namespace olza::profobs
