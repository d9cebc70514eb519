#pragma once
// The settings of program 112 and the shared ones of program 99999 that the stakeout reads and
// writes: 3D default, guidance and figure modes, the calculator page, the target height and its
// history, and the next point number and name.

#include <string>
#include <vector>

namespace olza::stake {

inline constexpr int kSharedProgram = 99999;
// The highest point number the next-number stepping reaches.
inline constexpr int kStakeLastPointNo = 99999;

// The instrument height of a new set-up: 0.0 (3D) when "ModeD3" is missing or reads as 1,
// else none (2D).
double StakeNewInstrumentHeight();
void StakeSaveModeD3(bool threeD);
int StakeModeD0();
int StakeModeD1();
int StakeScreenPage();
void StakeSaveModeD0(int v);
void StakeSaveModeD1(int v);
void StakeSaveScreenPage(int v);

// "Fs" of program 99999 (0.0 when missing) and its history "Fs0".."Fs4" (those present).
double StakeLoadFs();
void StakeSaveFs(double v);
std::vector<std::u16string> StakeLoadFsHistory();
void StakeSaveFsHistory(const std::vector<std::u16string>& items);

void StakeLoadNextPoint(int* number, char16_t* name);
void StakeSaveNextPoint(int number, const char16_t* name);
// Steps the number by "NoMov" (down when "NoCount" is set), clamped to 1..99999, steps the name
// and saves both.
void StakeStepNextPoint(int* number, char16_t* name);

} // namespace olza::stake
