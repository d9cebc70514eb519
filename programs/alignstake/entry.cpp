// The four entry points the main program calls.

#include "programs/alignstake/align_program.h"
#include "programs/alignstake/align_server.h"
#include "programs/alignstake/alignstake_resource.h"
#include "programs/alignstake/figure_screen.h"

#include "programs/stake-common/stake_state.h"

#include "libs/tslink/tslink.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/module_state.h"

using namespace olza::align;

// C linkage keeps the names unmangled, and default visibility exports them even from a build that
// hides symbols, so the main program can find them by name.
#define ALIGNSTAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The display settings are read once, as the library is loaded.
const bool kDisplayLoaded = (olza::stake::StakeLoadDisplay(), true);

} // namespace

// The order counts: the figure is stored in the program's state, so it is created after
// AlignProgramStart, and the set-up screen comes last, when all it may use exists.
ALIGNSTAKE_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int) {
    // Makes MFC look up dialogs and other resources in this library instead of the calling
    // program.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    (void)kDisplayLoaded;
    TSLINKSetFrontPointAngle(-1, -1);
    AlignServerStart();
    AlignProgramStart(host, programNo, title);
    AlignFigureCreate();
    AlignSwitchScreen(IDD_ALIGN_SETUP);
    return 0;
}

ALIGNSTAKE_EXPORT int JAppEvent(int code, int datum) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDialog* screen = AlignProgramOf().screen.get();
    // SendMessage returns only once the screen has handled the event. With no screen window the
    // event is dropped.
    if (screen != nullptr && screen->GetSafeHwnd() != nullptr)
        SendMessage(screen->GetSafeHwnd(), WM_USER + 100, static_cast<WPARAM>(code),
                    static_cast<LPARAM>(datum));
    return 0;
}

ALIGNSTAKE_EXPORT int JAppCalc(HWND, int, const WCHAR*, int) {
    return 0;
}

ALIGNSTAKE_EXPORT int JAppExit(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    TSLINKSetFrontPointAngle(-1, -1);
    // The screen closes while the figure still exists, because a screen may be the figure's owner
    // and has to release it.
    AlignCloseScreen();
    AlignSwitchScreen(0); // lets the retired screen object go as well
    AlignFigureDestroy();
    AlignServerEnd();
    return 0;
}
