#pragma once
// The stakeout conditions of the device maker's stakeout library, bound by ordinal: 1
// StakeprefsGet, 3 StakeprefsDialog.
//
// Conditions: 0 guide light on when a stakeout starts, 1 tracking distance mode on the turning
// page, 2 two decimals while the distance mode is tracking, 3 stop measuring after a reading,
// 4 tolerance check on, 5 the tolerance in centimetres.

#include "platform/core/types.h"

inline constexpr int kStakeConditionCount = 6;

extern "C" {
// The value of a condition; 0 for a number outside 0..5.
int StakeprefsGet(int condition);
// Runs the conditions dialog over parent (null: the active window); 1 when saved, else 0.
int StakeprefsDialog(HWND parent);
}

namespace olza::stakeprefs {
// Exported for the tests and the dialog.
// Writes one condition (device-wide, outside the per-site backups); false when out of range.
__attribute__((visibility("default"))) bool Put(int condition, int value);
// The largest value each condition takes: 1 for the switches, 99 cm for the tolerance.
__attribute__((visibility("default"))) int Limit(int condition);
} // namespace olza::stakeprefs
