#pragma once
// The frame of one loaded coordcheck: which screen each id opens.

#include "libs/formkit/program_screens.h"

namespace olza::coordcheck {

class CheckProgram : public formkit::ProgramScreens {
public:
    static CheckProgram& Get();

    // Closes the current screen and opens 129, 130 or 133 (any other id only closes).
    void ShowScreen(int id);
};

} // namespace olza::coordcheck
