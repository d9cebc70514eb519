// The four entry points the main program calls. The program is modal: the whole visit runs
// inside JAppInit, with the safety log open around the main screen.

#include "programs/restorer/main_dialog.h"
#include "programs/restorer/recovery_kinds.h"

#include "common/shell_messages.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/mfc/module_state.h"
#include "platform/user/queue.h"

#define RESTORER_EXPORT extern "C" __attribute__((visibility("default")))

RESTORER_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    VigilancyStt(host, programNo, title, workRecord); // a failure is not reported
    olza::restorer::StartSelection(programNo, title ? title : u"");
    {
        olza::restorer::RecoveryMainDialog screen;
        screen.DoModal();
    }
    VigilancyEnd();
    PostMessage(host, WM_PROGDONE, 0, 0);
    return 0;
}

// Instrument events are ignored and there is no recalculation.
static int nothing() {
    return 0;
}

RESTORER_EXPORT int JAppEvent(int, int) {
    return nothing();
}

RESTORER_EXPORT int JAppExit(void) {
    return nothing();
}

RESTORER_EXPORT int JAppCalc(HWND, int, const WCHAR*, int) {
    return nothing();
}
