// The four entry points the main program calls.

#include "programs/crosscalc/program.h"
#include "programs/crosscalc/recalc_dialog.h"

#include "common/shell_messages.h"
#include "platform/core/constants.h"
#include "platform/mfc/module_state.h"
#include "platform/user/queue.h"

using olza::crosscalc::Program;

#define CROSSCALC_EXPORT extern "C" __attribute__((visibility("default")))

CROSSCALC_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int workRecord) {
    // Switches MFC to this library's own module state until the function returns, so that dialogs
    // find their resources here; it has to come before any screen is made.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Program::Get().RunCalcScreens(programNo, title != nullptr ? title : u"", workRecord);
    PostMessage(host, WM_PROGDONE, 0, 0);
    return 0;
}

// Instrument events are not used; nothing is left to free at the end.
static int Nothing() {
    return 0;
}

CROSSCALC_EXPORT int JAppEvent(int, int) {
    return Nothing();
}

CROSSCALC_EXPORT int JAppExit(void) {
    return Nothing();
}

// Reloads the entry list before the dialog is built on it. Unlike JAppInit it posts no message:
// the outcome is the return value, 0 only when the dialog ends with IDOK.
CROSSCALC_EXPORT int JAppCalc(HWND, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Program& p = Program::Get();
    p.entries.LoadEntries(programNo, title != nullptr ? title : u"", workRecord);
    olza::crosscalc::RecalcDialog batch(p.entries, p.settings.rounding);
    return batch.DoModal() == IDOK ? 0 : -1;
}
