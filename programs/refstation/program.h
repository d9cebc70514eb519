#pragma once
// The state of one run of the base-station program: which program the host started (340 VRS
// base, 341 RTK base), its title, the base station the user is looking at, the settings read at
// start and the part numbers of the registered base stations; and the message box every part of
// the program shows its questions and errors with.

#include "programs/gnss-common/message_box.h"

#include "platform/core/constants.h"
#include "platform/core/types.h"
#include "platform/user/beep.h"

#include <cstdint>
#include <string>
#include <vector>

namespace olza::refstation {

inline constexpr int kProgramVrsBase = 340;
inline constexpr int kProgramRtkBase = 341;

// The settings the program reads once at start and again after the environment wizard.
struct SettingsSnapshot {
    int datum = 0;       // "SokuchiKei"
    int zone = 9;        // "ZahyoKei"
    int geoid = 0;       // geoid correction on
    int inputMethod = 0; // how the base position is entered
    int writeCoords = 0; // also write the base point's coordinates to the coordinate list
};

struct ProgramState {
    int number = kProgramRtkBase;
    std::u16string title;
    int32_t currentBase = 0; // part number, 0 none
    SettingsSnapshot settings;
    std::vector<int32_t> bases; // part numbers of this program's base stations, ascending
    bool Rtk() const { return number == kProgramRtkBase; }
};

ProgramState& Program();
// A fresh state for the program number and title; the current base is the work record passed.
void StartProgram(int number, const std::u16string& title, int32_t workRecord);

using gnsscommon::BoxFunction;
using gnsscommon::MessageBoxHook;
using gnsscommon::ShowBox;

} // namespace olza::refstation
