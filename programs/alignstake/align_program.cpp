/*
 * Holds the one program object and moves it from screen to screen. AlignProgramStart resets the
 * points and the route, then hooks this program into the shared stake state, through which the
 * shared screens switch, abort and report a finished stake. A finished stake comes back to
 * AlignStakeDone, which stores the flag, updates the figure and moves the route's selection on.
 * The program, the stake state and the route are shared objects, so a start has to come before the
 * screens use them.
 */
#include "programs/alignstake/align_program.h"

#include "programs/alignstake/align_target.h"
#include "programs/alignstake/alignstake_resource.h"
#include "programs/alignstake/figure_screen.h"
#include "programs/alignstake/number_screen.h"
#include "programs/alignstake/select_screen.h"
#include "programs/alignstake/setup_screen.h"

#include "programs/stake-common/stake_guide_dialog.h"
#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_turn_dialog.h"

#include "common/records/stake_records.h"
#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"
#include "platform/user/queue.h"

namespace olza::align {

// Defined here and not in the header because the members own CDialog and FigureScreen, which are
// only forward-declared there; unique_ptr needs the full types to delete them.
AlignProgram::AlignProgram() = default;
AlignProgram::~AlignProgram() = default;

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
    // Comes after the reset above, which would otherwise wipe the stored set-up points again.
    AlignSetStation(AlignLoadInstrumentPoint(), AlignLoadBacksightPoint());
    AlignRouteOf() = AlignRoute{};
    // The shared turning and measuring screens show this title, aim at this program's stake
    // point in plan, and switch through this program.
    stake::StakeState& s = stake::StakeStateOf();
    s.host = host;
    s.entry.text = p.title;
    s.switchScreen = AlignSwitchScreen;
    s.runner.programNo = programNo;
    // Looks the point up at the moment of the call, so a stake chosen after the start is seen.
    s.runner.stakePoint = [] { return AlignProgramOf().stakePoint; };
    s.runner.abort = [](HWND) { AlignSwitchScreen(IDD_ALIGN_SELECT); };
    s.runner.done = AlignStakeDone;
}

void AlignCloseScreen() {
    AlignProgram& p = AlignProgramOf();
    // Frees the screen of the move before last. The one closed now is only parked, so a handler
    // must not close twice: the second call would delete the object it runs in.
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
    else if (id == IDD_STAKE_GUIDE)
        p.screen = std::make_unique<stake::StakeGuideDialog>();
    else
        return;
    p.screen->Create(static_cast<UINT>(id), nullptr);
}

void AlignSetStation(int instrument, int backsight) {
    AlignProgram& p = AlignProgramOf();
    p.instrument = instrument;
    p.backsight = backsight;
    records::StakeSetupRecord& setup = stake::StakeStateOf().setup;
    setup.instrumentPoint = instrument;
    setup.backsightPoint = backsight;
    setup.instrumentHeight = records::kStakeNoValue; // plan only
    stake::StakeRefreshStation();
}

int AlignStakeDone(HWND owner, int ha, int va) {
    TSLINKSetFrontPointAngle(ha, va);
    if (AlignRouteOf().routeFlag != 1)
        return 0;
    const AlignRoute& route = AlignRouteOf();
    AlignBuildGroups(route.current.station);
    // Taken before the mark and the search, since AlignFindNextUndone changes the selection and
    // rebuilds the groups while the figure still needs the stake just finished.
    const int group = route.current.group, index = route.current.index;
    const int listIndex = group >= 0 && group < 3 && index >= 0 && index < AlignGroupCount(group)
                              ? route.groups[group][static_cast<size_t>(index)].listIndex
                              : -1;
    if (AlignMarkDone() != 0) {
        // Not stored: the stake stays undone and the surveyor on the measuring screen.
        stake::StakeShowWriteError(owner);
        return -1;
    }
    TSLINKPlaySound(1);
    AlignFigureMarkDone(listIndex);
    // When no undone stake follows, the selection stays on the finished one and the result is
    // still 0.
    AlignFindNextUndone();
    return 0;
}

void AlignPostEnd() {
    // Posted, not sent, so the calling handler returns before the host acts on it.
    PostMessage(AlignProgramOf().host, WM_PROGDONE, 0, 0);
}

int AlignTargetOf(int p, int* ha, double* hd, int* va, double* vd) {
    const AlignProgram& program = AlignProgramOf();
    return AlignTargetAngleDistance(program.instrument, program.backsight, p, ha, hd, va, vd);
}

} // namespace olza::align
