#pragma once
// What the coordinate registration (141) and coordinate observation (143) screens share: the
// coordinate rule as the settings say now, the text of a coordinate field, and storing a point
// under the number and name of the screen's pair.

#include "programs/stake-common/stake_screens_resource.h"

#include "libs/formkit/point_fields.h"

#include <string>

namespace olza::stake {

// The coordinate rule with "ZhyCmp", "ZhyKeta" and "ZhyHoho" read at this call.
double StakeRoundCoordNow(double v);
// "ZhyKeta" decimals, right-aligned with at least 8 integer digits.
std::u16string StakeCoordText(double v);

// Presets the pair with the next point number and name of the settings; the number is left empty
// when the numbers have run out and the last one already holds coordinates.
void StakePresetNextPoint(TEditPno& no);
// "登録点には既に座標が存在します。…" (OK/cancel); true on OK.
bool StakeConfirmOverwrite(HWND owner);
// Shows or hides the Z field and its label.
void StakeShowZ(HWND screen, bool show, int field = IDC_COORD_Z, int label = IDC_COORD_Z_LABEL);

// Whether the pair names a point (a number; a name in name input); false with the focus on the
// number field.
bool StakePairGiven(TEditPno& no);
// Stores X and Y (and Z when z is given) under the pair's number, and the pair's name after
// them. 0; JZA_REFUSED_OVERWRITE after the box that says the point was not stored, with the focus
// on the number field, when the surveyor kept the stored point at the store's overwrite question
// (asked when the overwrite check is on); -1 with the focus on the number field when the pair
// names no point or the list refused the number (it said why), or after the write-error box over
// owner (a new point is not left behind).
int StakePutPoint(HWND owner, TEditPno& no, double x, double y, const double* z);
// Advances the next point number and name from the registered pair and stores them.
void StakeStepNextFrom(TEditPno& no, TEditPnm& name);

} // namespace olza::stake
