#pragma once
// The frame of one loaded sweepobs: which screen each id opens.

#include "libs/formkit/program_screens.h"

namespace olza::sweepobs {

class FaceProgram : public formkit::ProgramScreens {
public:
    static FaceProgram& Get();

    // Closes the current screen and opens 129 to 133 (131: argument 1 starts at the last corner);
    // any other id only closes.
    void ShowFaceScreen(int id, int argument = 0);
};

} // namespace olza::sweepobs
