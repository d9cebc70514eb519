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
// True when the pair's number holds no coordinates yet or the surveyor agrees to overwrite them;
// false with the focus on the number field.
bool StakeMayStoreOver(HWND owner, TEditPno& no);
// Shows or hides the Z field and its label.
void StakeShowZ(HWND screen, bool show, int field = IDC_COORD_Z, int label = IDC_COORD_Z_LABEL);

// Stores the pair; its coordinate record, or -1 with the focus on the number field.
int StakeStorePair(TEditPno& no);
// Writes X and Y (and Z when z is given) to the record, then advances the next point number and
// name from the registered pair. 0, or -1 after the write-error box over owner.
int StakeStoreCoordinates(HWND owner, int record, double x, double y, const double* z, TEditPno& no,
                          TEditPnm& name);

} // namespace olza::stake
