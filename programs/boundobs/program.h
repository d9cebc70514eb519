#pragma once
// The frame of one loaded boundobs: which screen each id opens.

#include "libs/formkit/program_screens.h"

namespace olza::boundobs {

class BoundProgram : public formkit::ProgramScreens {
public:
    static BoundProgram& Get();

    // Closes the current screen and opens 129, 130 or 131 (any other id only closes).
    void ShowScreen(int id);
};

} // namespace olza::boundobs
