/*
 * Holds the one program object, built on first use, and turns a screen id into a newly built
 * dialog; for an id outside the three the pointer stays null, and Replace is called with it all
 * the same.
 */
#include "programs/coordcheck/program.h"

#include "programs/coordcheck/auto_screen.h"
#include "programs/coordcheck/coordcheck_resource.h"
#include "programs/coordcheck/menu_screen.h"
#include "programs/coordcheck/setup_screen.h"

namespace olza::coordcheck {

CheckProgram& CheckProgram::Get() {
    static CheckProgram program;
    return program;
}

void CheckProgram::ShowScreen(int id) {
    std::unique_ptr<CDialog> next;
    if (id == IDD_CHECK_MENU)
        next = std::make_unique<MenuScreen>();
    else if (id == IDD_CHECK_SETUP)
        next = std::make_unique<SetupScreen>();
    else if (id == IDD_CHECK_AUTO)
        next = std::make_unique<AutoScreen>();
    Replace(std::move(next), id);
}

} // namespace olza::coordcheck
