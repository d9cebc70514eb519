#pragma once
// The frame of one loaded stationcalc: which screen each id opens.

#include "libs/formkit/program_screens.h"

namespace olza::stationcalc {

class StationProgram : public formkit::ProgramScreens {
public:
    static StationProgram& Get();

    // Closes the current screen and opens 129, 130 or 133 (any other id only closes).
    void ShowScreen(int id);
};

} // namespace olza::stationcalc
