// The four entry points the main program calls.

#include "programs/coordcheck/calc_dialog.h"
#include "programs/coordcheck/check_geometry.h"
#include "programs/coordcheck/check_work.h"
#include "programs/coordcheck/coordcheck_resource.h"
#include "programs/coordcheck/program.h"

#include "common/program_contract.h"
#include "common/shell_messages.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/module_state.h"
#include "platform/user/queue.h"

using olza::coordcheck::CheckGeometry;
using olza::coordcheck::CheckProgram;
using olza::coordcheck::CheckWork;

// C linkage keeps the names unmangled and default visibility exports them, so the main program can
// look them up by name.
#define COORDCHECK_EXPORT extern "C" __attribute__((visibility("default")))

// The host window and the work record must be in place before ShowScreen, because the menu reads
// the header from CheckWork while it opens. A null title is replaced by an empty one, since a
// string cannot be built from null.
COORDCHECK_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CheckGeometry::Get(); // the display settings, read once per load
    CheckProgram& p = CheckProgram::Get();
    p.host = host;
    CheckWork::Get().Load(programNo, title != nullptr ? title : u"", workRecord);
    p.ShowScreen(IDD_CHECK_MENU);
    return 0;
}

// Passes the event on synchronously to the screen now open. Without a screen window it is dropped,
// and the caller gets 0 either way.
COORDCHECK_EXPORT int JAppEvent(int code, int datum) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDialog* screen = CheckProgram::Get().screen();
    if (screen != nullptr && screen->GetSafeHwnd() != nullptr)
        SendMessage(screen->GetSafeHwnd(), WM_INSTEVENT, static_cast<WPARAM>(code), static_cast<LPARAM>(datum));
    return 0;
}

COORDCHECK_EXPORT int JAppExit(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CheckProgram& p = CheckProgram::Get();
    p.ShowScreen(0);
    p.ShowScreen(0); // lets the retired screen object go as well
    return 0;
}

// Runs the batch calculation without the menu and returns only when its dialog has closed. IDOK
// gives 0, kNotDone gives kCalcNotDone, and any other end, such as IDCANCEL, gives -1.
COORDCHECK_EXPORT int JAppCalc(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CheckGeometry::Get();
    CheckProgram::Get().host = host;
    CheckWork::Get().Load(programNo, title != nullptr ? title : u"", workRecord);
    olza::coordcheck::CalcDialog calc(olza::coordcheck::CalcDialog::kBatch, nullptr);
    const int end = calc.DoModal();
    return end == IDOK ? 0 : end == olza::coordcheck::CalcDialog::kNotDone ? kCalcNotDone : -1;
}
