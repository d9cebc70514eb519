#pragma once
// The instrument's measuring events on a screen's slope distance and angle fields, as the
// indirect set-up (142), the TS observation (135) and the elevation observation (134) take them:
// 40 measures on, 41 measures and records, 42 takes the angles, 70 takes a measurement made on
// the instrument.

#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

namespace olza::xsecobs {

struct XsecTsFields {
    TEditDbl& sd;
    TEditDms* ha; // none where only the vertical angle is taken
    TEditDms& va;
};

// ddd.mmss to whole arc-seconds and back, as the instrument takes and gives angles.
int XsecArcSeconds(double dms);
double XsecDms(int seconds);

enum class XsecMeasure { None, Record, FocusNext };

// `trigger` keeps the last of 40 and 41 and is cleared when a distance records.
XsecMeasure XsecTsEvent(const XsecTsFields& f, int code, int* trigger);

} // namespace olza::xsecobs
