// The four entry points the main program calls.

#include "programs/profobs/connect_screen.h"
#include "programs/profobs/context.h"
#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/program.h"
#include "programs/profobs/settings.h"
#include "programs/profobs/work_record.h"

#include "common/shell_messages.h"
#include "libs/formkit/message_box.h"
#include "libs/formkit/safety_error_box.h"
#include "libs/tslink/tslink.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/core/constants.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/module_state.h"
#include "platform/user/queue.h"

using namespace olza::profobs;

// Unmangled names with default visibility, so that the main program can find the entry points by
// name even when the build hides its other symbols.
#define PROFOBS_EXPORT extern "C" __attribute__((visibility("default")))

PROFOBS_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ProfObsContext& c = Context();
    c.host = host;
    const int safetyRc = VigilancyStt(host, programNo, title, workRecord);
    // A failed start of the safety service is shown but does not end the program: the menu still
    // opens, and Start(true) below makes it run without the safety log.
    if (safetyRc != 0)
        olza::formkit::SafetyErrorBox(host, safetyRc);
    c.safety.show = [](int code) { olza::formkit::SafetyErrorBox(nullptr, code); };
    c.safety.Start(safetyRc != 0);
    TSLINKSetFrontPointAngle(-1, -1);
    c.onWriteError = ProfShowWriteError;
    // Loaded before the first screen opens, because the screens work on what Context() holds. A
    // null title becomes an empty one.
    ProfLoadWork(c, programNo, title != nullptr ? title : u"", workRecord);
    ProfShowScreen(IDD_PROF_MENU);
    return 0;
}

PROFOBS_EXPORT int JAppEvent(int code, int datum) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // There may be no screen object, or one without a window; the event is then dropped and 0
    // returned all the same. SendMessage waits, so the screen has handled the event by the time
    // the host gets control back.
    CDialog* screen = Program().screen.get();
    if (screen != nullptr && screen->GetSafeHwnd() != nullptr)
        SendMessage(screen->GetSafeHwnd(), WM_INSTEVENT, static_cast<WPARAM>(code),
                    static_cast<LPARAM>(datum));
    return 0;
}

// The host's recalculation of a work record: its line connection (139); 1 when it was stopped or
// a result could not be stored.
PROFOBS_EXPORT int JAppCalc(HWND, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ProfObsContext& c = Context();
    c.onWriteError = ProfShowWriteError;
    c.safety.Start(true); // the host's recalculation runs without the safety log
    ProfLoadWork(c, programNo, title != nullptr ? title : u"", workRecord);
    ConnectDialog connect;
    // IDCANCEL alone gives 1; every other way the dialog ends counts as done.
    return connect.DoModal() == IDCANCEL ? 1 : 0;
}

PROFOBS_EXPORT int JAppExit(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    TSLINKSetFrontPointAngle(-1, -1);
    ProfShowScreen(0);
    ProfShowScreen(0); // lets the retired screen object go as well
    // Written after the screens are closed, so it is the height they left in Context().
    ProfWriteTargetHeight(Context().targetHeight);
    VigilancyEnd();
    return 0;
}
