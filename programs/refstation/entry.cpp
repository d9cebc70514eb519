// The four entry points the main program calls.

#include "programs/refstation/base_store.h"
#include "programs/refstation/confirm_dialog.h"
#include "programs/refstation/frame.h"
#include "programs/refstation/gnss_link.h"
#include "programs/refstation/program.h"
#include "programs/refstation/settings.h"

#include "common/shell_messages.h"
#include "libs/prefstore/prefstore.h"
#include "platform/mfc/module_state.h"
#include "platform/user/queue.h"

using namespace olza::refstation;

#define REFSTATION_EXPORT extern "C" __attribute__((visibility("default")))

REFSTATION_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    StartProgram(programNo, title != nullptr ? title : u"", workRecord);
    LoadSettings();
    RebuildBaseList();
    Link().init();
    Link().calcInit();
    if (GetIntJkn(u"DisplayMode") == 0 && Program().currentBase != 0) {
        // A base station passed by the host is only confirmed.
        ConfirmDialog confirm;
        confirm.DoModal();
    } else {
        BaseFrame frame;
        frame.DoModal();
    }
    Link().calcFini();
    Link().fini();
    PostMessage(host, WM_PROGDONE, 0, 0);
    return 0;
}

// The program does not react to instrument events.
REFSTATION_EXPORT int JAppCalc(HWND, int, const WCHAR*, int) {
    return 0;
}

REFSTATION_EXPORT int JAppEvent(int, int) {
    return 0;
}

REFSTATION_EXPORT int JAppExit(void) {
    return 0;
}
