#pragma once
// The frame of one loaded coordgrab: which screen each id opens.

#include "libs/formkit/program_screens.h"

namespace olza::coordgrab {

class GrabProgram : public formkit::ProgramScreens {
public:
    static GrabProgram& Get();

    // Closes the current screen and opens 129 or 130 (any other id only closes).
    void ShowScreen(int id);
};

} // namespace olza::coordgrab
