#pragma once
// The settings of the alignment stakeout (program 107): the instrument and backsight points of
// the set-up, the calculator's page and the two guidance modes.

namespace olza::align {

inline constexpr int kAlignProgram = 107;
inline constexpr int kAlignNoPoint = 999999999;

// "defKikai" and "defKousi": 999999999 when missing; text that is not a number reads as 0.
int AlignLoadInstrumentPoint();
int AlignLoadBacksightPoint();
void AlignSavePoints(int instrument, int backsight);
// "Screen" clamped to 0..5, "ModeD0" (default 1) and "ModeD1" (default 0) clamped to 0..1.
int AlignScreenPage();
void AlignSaveScreenPage(int page);
int AlignModeD0();
int AlignModeD1();
void AlignSaveModes(int d0, int d1);

} // namespace olza::align
