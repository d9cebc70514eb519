#pragma once
// The state of one run of the rover program: which program the host started (320 RTK, 330 VRS),
// its title, and the message box every part of the program shows its questions and errors with.

#include "programs/gnss-common/message_box.h"

#include "platform/core/constants.h"
#include "platform/core/types.h"
#include "platform/user/beep.h"

#include <string>

namespace olza::kinobs {

inline constexpr int kProgramRtk = 320;
inline constexpr int kProgramVrs = 330;
// The check settings and the daily session counter live under the VRS number for both.
inline constexpr int kCheckProgram = 330;
inline constexpr int kCommonProgram = 99999;
// A number field left empty.
inline constexpr int kNoValue = 999999999;

struct ProgramState {
    int number = kProgramRtk;
    std::u16string title;
    bool vrs = false;
};

ProgramState& Program();
void StartProgram(int number, const std::u16string& title);

using gnsscommon::BoxFunction;
using gnsscommon::MessageBoxHook;
using gnsscommon::ShowBox;

} // namespace olza::kinobs
