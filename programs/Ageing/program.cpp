/*
 * Maps each screen id to a newly built screen object and hands it to the base class; since no
 * screen object is reused, whatever must outlast a change of screen belongs in the shared module
 * state.
 */
#include "programs/Ageing/program.h"

#include "programs/Ageing/ageing_resource.h"
#include "programs/Ageing/main_screen.h"
#include "programs/Ageing/point_screen.h"
#include "programs/Ageing/reference_screen.h"
#include "programs/Ageing/run_screen.h"

namespace olza::ageing {

AgeingProgram& AgeingProgram::Get() {
    static AgeingProgram program;
    return program;
}

void AgeingProgram::ShowScreen(int id) {
    std::unique_ptr<CDialog> next;
    if (id == IDD_AGEING_MAIN)
        next = std::make_unique<MainScreen>();
    else if (id == IDD_AGEING_POINTS)
        next = std::make_unique<PointScreen>();
    else if (id == IDD_AGEING_REFERENCE)
        next = std::make_unique<ReferenceScreen>();
    else if (id == IDD_AGEING_RUN)
        next = std::make_unique<RunScreen>();
    // An unknown id, such as the 0 passed at exit, leaves the pointer empty.
    Replace(std::move(next), id);
}

} // namespace olza::ageing
