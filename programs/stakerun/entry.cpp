// The four entry points the main program calls.

#include "programs/stakerun/program.h"
#include "programs/stakerun/stakerun_resource.h"

#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_work.h"

#include "libs/tslink/tslink.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/module_state.h"

using namespace olza::stakerun;
using namespace olza::stake;

#define STAKERUN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The display settings are read once, as the library is loaded.
const bool kDisplayLoaded = (StakeLoadDisplay(), true);

} // namespace

STAKERUN_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    (void)kDisplayLoaded;
    StakeStateOf().host = host;
    TSLINKSetFrontPointAngle(-1, -1);
    if (StakeLoadWork(programNo, title, workRecord) == 0)
        StakeSwitchScreen(IDD_STAKE_SETUP);
    else
        StakePostEnd(); // a refused work record leaves nothing to run: the host ends the program
    return 0;
}

STAKERUN_EXPORT int JAppEvent(int code, int datum) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDialog* screen = Program().screen.get();
    if (screen != nullptr && screen->GetSafeHwnd() != nullptr)
        SendMessage(screen->GetSafeHwnd(), WM_USER + 100, static_cast<WPARAM>(code), static_cast<LPARAM>(datum));
    return 0;
}

STAKERUN_EXPORT int JAppCalc(HWND, int, const WCHAR*, int) {
    return 0;
}

STAKERUN_EXPORT int JAppExit(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    TSLINKSetFrontPointAngle(-1, -1);
    StakeCloseScreen();
    StakeSwitchScreen(0); // lets the retired screen object go as well
    return 0;
}
