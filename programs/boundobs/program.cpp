/*
 * Builds the dialog that belongs to a screen id and passes its ownership to Replace. The screens
 * share the one BoundWork, so data survives the change from one to the next.
 */
#include "programs/boundobs/program.h"

#include "programs/boundobs/bound_work.h"
#include "programs/boundobs/boundobs_resource.h"
#include "programs/boundobs/conditions_screen.h"
#include "programs/boundobs/menu_screen.h"
#include "programs/boundobs/side_screen.h"

namespace olza::boundobs {

BoundProgram& BoundProgram::Get() {
    static BoundProgram program;
    return program;
}

// The callbacks capture nothing and reach the program through Get(), so they do not depend on the
// lifetime of a dialog. For an unlisted id, next stays null.
void BoundProgram::ShowScreen(int id) {
    std::unique_ptr<CDialog> next;
    if (id == IDD_BOUND_CONDITIONS)
        next = std::make_unique<BoundConditionsDialog>(
            BoundWork::Get(), [] { Get().ShowScreen(IDD_BOUND_MENU); }, [] { Get().RequestEnd(); });
    else if (id == IDD_BOUND_MENU)
        next = std::make_unique<BoundMenuDialog>(BoundWork::Get());
    else if (id == IDD_BOUND_SIDE)
        next = std::make_unique<SideObservationDialog>(
            BoundWork::Get(), [](int screen) { Get().ShowScreen(screen); }, [] { Get().RequestEnd(); });
    Replace(std::move(next), id);
}

} // namespace olza::boundobs
