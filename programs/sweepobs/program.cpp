/*
 * Turns a screen id into a newly built screen and hands it to the base class as the replacement
 * for the current one. Callers share a single instance through Get.
 */
#include "programs/sweepobs/program.h"

#include "programs/sweepobs/corner_screen.h"
#include "programs/sweepobs/grid_screen.h"
#include "programs/sweepobs/method_screen.h"
#include "programs/sweepobs/setup_screen.h"
#include "programs/sweepobs/sweep_screen.h"
#include "programs/sweepobs/sweepobs_resource.h"

namespace olza::sweepobs {

FaceProgram& FaceProgram::Get() {
    static FaceProgram program;
    return program;
}

void FaceProgram::ShowFaceScreen(int id, int argument) {
    std::unique_ptr<CDialog> next;
    if (id == IDD_FACE_SETUP)
        next = std::make_unique<SetupScreen>();
    else if (id == IDD_FACE_METHOD)
        next = std::make_unique<MethodScreen>();
    else if (id == IDD_FACE_CORNER)
        next = std::make_unique<CornerScreen>(argument);
    else if (id == IDD_FACE_GRID)
        next = std::make_unique<GridScreen>();
    else if (id == IDD_FACE_SWEEP)
        next = std::make_unique<SweepScreen>();
    // For an id not in the chain next is still null, and Replace must run all the same to close
    // the current screen.
    Replace(std::move(next), id);
}

} // namespace olza::sweepobs
