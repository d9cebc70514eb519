#include "programs/stakerun/program.h"

#include "programs/stakerun/select_screen.h"
#include "programs/stakerun/setup_screen.h"
#include "programs/stakerun/stakerun_resource.h"

#include "programs/stake-common/stake_guide_dialog.h"
#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_turn_dialog.h"

#include "common/shell_messages.h"
#include "platform/user/queue.h"

namespace olza::stakerun {

StakeProgram& Program() {
    static StakeProgram program;
    return program;
}

void StakeCloseScreen() {
    StakeProgram& p = Program();
    p.retired.reset();
    if (p.screen) {
        if (p.screen->GetSafeHwnd() != nullptr)
            p.screen->DestroyWindow();
        p.retired = std::move(p.screen);
    }
}

void StakeSwitchScreen(int id) {
    StakeCloseScreen();
    // The shared screens switch through the state.
    stake::StakeStateOf().switchScreen = StakeSwitchScreen;
    StakeProgram& p = Program();
    if (id == IDD_STAKE_SETUP)
        p.screen = std::make_unique<SetupScreen>();
    else if (id == IDD_STAKE_SELECT)
        p.screen = std::make_unique<SelectScreen>();
    else if (id == IDD_STAKE_TURN)
        p.screen = std::make_unique<stake::StakeTurnDialog>();
    else if (id == IDD_STAKE_GUIDE)
        p.screen = std::make_unique<stake::StakeGuideDialog>();
    else
        return;
    p.screen->Create(static_cast<UINT>(id), nullptr);
}

void StakePostEnd() {
    PostMessage(stake::StakeStateOf().host, WM_PROGDONE, 0, 0);
}

} // namespace olza::stakerun
