#pragma once
// The settings of the alignment stakeout (program 107): the instrument and backsight points of
// the set-up and the calculator's page. The guidance modes are the measuring screen's own
// (StakeModeD0 and StakeModeD1 under this program's number).

namespace olza::align {

inline constexpr int kAlignProgram = 107;
inline constexpr int kAlignNoPoint = 999999999;

// "defKikai" and "defKousi": 999999999 when missing; text that is not a number reads as 0.
int AlignLoadInstrumentPoint();
int AlignLoadBacksightPoint();
void AlignSavePoints(int instrument, int backsight);
// "Screen" clamped to 0..5.
int AlignScreenPage();
void AlignSaveScreenPage(int page);

} // namespace olza::align
