/*
 * Turns a screen id into a new screen object and passes it to Replace; an unknown id passes a null
 * pointer, so the current screen closes without a successor.
 */
#include "programs/coordgrab/program.h"

#include "programs/coordgrab/coordgrab_resource.h"
#include "programs/coordgrab/observe_screen.h"
#include "programs/coordgrab/setup_screen.h"

namespace olza::coordgrab {

GrabProgram& GrabProgram::Get() {
    static GrabProgram program;
    return program;
}

void GrabProgram::ShowScreen(int id) {
    std::unique_ptr<CDialog> next;
    if (id == IDD_GRAB_SETUP)
        next = std::make_unique<SetupScreen>();
    else if (id == IDD_GRAB_OBSERVE)
        next = std::make_unique<ObserveScreen>();
    Replace(std::move(next), id);
}

} // namespace olza::coordgrab
