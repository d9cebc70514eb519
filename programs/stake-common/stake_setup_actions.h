#pragma once
// What the set-up screens of both stakeout programs do alike: the backsight check by a measured
// distance, the 0-set, the coordinate input for a point pair, and the instrument events that
// end a distance for the check or start one.

#include "libs/formkit/point_fields.h"
#include "platform/core/types.h"

namespace olza::stake {

// The coordinate and the measured distance of the backsight and their difference, in one box
// over owner; nothing when either point is missing or has no plan position.
void StakeBacksightCheck(HWND owner, int station, int backsight);
// Asks, then sets the horizontal angle to 0.
void StakeAskZeroSet(HWND owner);
// The coordinate input for the pair; with the number empty, `missing` in a box and the focus to
// the pair.
void StakePointInput(HWND owner, TEditPno& number, TEditPnm& name, const char16_t* missing, int withZ);
// Events 20 to 22 stop the distance and post `checkStep` to the screen; 40 starts a distance.
void StakeSetupEvent(HWND screen, UINT checkStep, WPARAM code);

} // namespace olza::stake
