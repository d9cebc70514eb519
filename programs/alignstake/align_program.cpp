#include "programs/alignstake/align_program.h"

#include "programs/alignstake/align_target.h"
#include "programs/alignstake/alignstake_resource.h"
#include "programs/alignstake/number_screen.h"
#include "programs/alignstake/select_screen.h"
#include "programs/alignstake/setup_screen.h"

#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_turn_dialog.h"

#include "common/shell_messages.h"
#include "platform/user/queue.h"

namespace olza::align {

AlignProgram& AlignProgramOf() {
    static AlignProgram program;
    return program;
}

void AlignProgramStart(HWND host, int programNo, const char16_t* title) {
    AlignProgram& p = AlignProgramOf();
    p.host = host;
    p.programNo = programNo;
    p.title = title != nullptr ? title : u"";
    p.instrument = p.backsight = p.stakePoint = p.lastPoint = kAlignNoPoint;
    p.instrument = AlignLoadInstrumentPoint();
    p.backsight = AlignLoadBacksightPoint();
    AlignRouteOf() = AlignRoute{};
    // The shared turning screen shows this title, aims at this program's stake point and
    // switches through this program.
    stake::StakeState& s = stake::StakeStateOf();
    s.host = host;
    s.entry.text = p.title;
    s.switchScreen = AlignSwitchScreen;
    s.turnTarget = [](int* ha, int* za, double* hd, double* vd) {
        return AlignTargetOf(AlignProgramOf().stakePoint, ha, hd, za, vd);
    };
    s.turnAbort = [](HWND) { AlignSwitchScreen(IDD_ALIGN_SELECT); };
}

void AlignCloseScreen() {
    AlignProgram& p = AlignProgramOf();
    p.retired.reset();
    if (p.screen) {
        if (p.screen->GetSafeHwnd() != nullptr)
            p.screen->DestroyWindow();
        p.retired = std::move(p.screen);
    }
}

void AlignSwitchScreen(int id) {
    AlignCloseScreen();
    AlignProgram& p = AlignProgramOf();
    if (id == IDD_ALIGN_SETUP)
        p.screen = std::make_unique<SetupScreen>();
    else if (id == IDD_ALIGN_SELECT)
        p.screen = std::make_unique<SelectScreen>();
    else if (id == IDD_STAKE_TURN)
        p.screen = std::make_unique<stake::StakeTurnDialog>();
    else
        return;
    p.screen->Create(static_cast<UINT>(id), nullptr);
}

void AlignPostEnd() {
    PostMessage(AlignProgramOf().host, WM_PROGDONE, 0, 0);
}

int AlignTargetOf(int p, int* ha, double* hd, int* va, double* vd) {
    const AlignProgram& program = AlignProgramOf();
    return AlignTargetAngleDistance(program.instrument, program.backsight, p, ha, hd, va, vd);
}

} // namespace olza::align
