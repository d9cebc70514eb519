#pragma once
// The computations of the intersection calculator's pages and the registration of a computed
// point in the coordinate list and the stake list.

#include "platform/core/types.h"

namespace olza::stake {

struct StakePlanPoint {
    double x = 0, y = 0;
};

// The crossing of line A–B with line C–D; -1 when the lines are parallel or a line has no
// length.
int StakeCalcCross(StakePlanPoint a, StakePlanPoint b, StakePlanPoint c, StakePlanPoint d,
                   StakePlanPoint* out);
// A moved along A→B and across it (right positive); -1 when A and B coincide.
int StakeCalcShift(StakePlanPoint a, StakePlanPoint b, double along, double across, StakePlanPoint* out);
StakePlanPoint StakeCalcMid(StakePlanPoint a, StakePlanPoint b);

// The coordinate-list record of a number to register under; -1 after the box when it is not
// in the list.
int StakeCalcFindRecord(HWND owner, int number);
// Writes X and Y into that record, asking first when it already has them, and beeps. 0, or -1
// when the user declined or after the write-error box.
int StakeCalcPutXY(HWND owner, int record, double x, double y);
// Registers X and Y under the number (already in the coordinate list) and as a stake point that
// becomes current. Every refusal shows its box over owner; 0 on success. The stake list's limit
// is checked before anything is written.
int StakeCalcRegister(HWND owner, int number, double x, double y);

} // namespace olza::stake
