// The four entry points the main program calls.

#include "programs/coordgrab/coordgrab_resource.h"
#include "programs/coordgrab/grab_work.h"
#include "programs/coordgrab/program.h"
#include "programs/coordgrab/recalc_dialog.h"

#include "common/program_contract.h"
#include "common/shell_messages.h"
#include "libs/formkit/message_box.h"
#include "libs/tslink/tslink.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/module_state.h"
#include "platform/user/queue.h"

using olza::coordgrab::GrabProgram;
using olza::coordgrab::GrabWork;

// C linkage keeps the names unmangled and default visibility exports them, so the main program can
// find the entry points by name.
#define COORDGRAB_EXPORT extern "C" __attribute__((visibility("default")))

// A safety log that does not open is reported to the surveyor, but the set-up screen still comes
// up and the result is 0. The work is loaded before the screen is shown, so that the screen starts
// from the new record's state.
COORDGRAB_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    GrabProgram& p = GrabProgram::Get();
    p.host = host;
    const int rc = VigilancyStt(host, programNo, title, workRecord);
    if (rc != 0) {
        WCHAR text[100] = {};
        VigilancyErrMsg(rc, text);
        TMessageBox(host, text, u"セーフティーデータエラー", MB_ICONHAND);
    }
    TSLINKSetFrontPointAngle(-1, -1);
    // A null title becomes an empty string, because a std::u16string must not be built from a null
    // pointer.
    GrabWork::Get().Load(programNo, title != nullptr ? title : u"", workRecord);
    p.ShowScreen(IDD_GRAB_SETUP);
    return 0;
}

// SendMessage returns only after the screen has handled the event. With no screen, or one whose
// window is already gone, the event is dropped and the result is still 0.
COORDGRAB_EXPORT int JAppEvent(int code, int datum) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDialog* screen = GrabProgram::Get().screen();
    if (screen != nullptr && screen->GetSafeHwnd() != nullptr)
        SendMessage(screen->GetSafeHwnd(), WM_INSTEVENT, static_cast<WPARAM>(code),
                    static_cast<LPARAM>(datum));
    return 0;
}

COORDGRAB_EXPORT int JAppExit(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    TSLINKSetFrontPointAngle(-1, -1);
    GrabProgram& p = GrabProgram::Get();
    p.ShowScreen(0);
    p.ShowScreen(0); // lets the retired screen object go as well
    // Closed after the screens, so that anything they store while closing still finds the log
    // open.
    VigilancyEnd();
    return 0;
}

COORDGRAB_EXPORT int JAppCalc(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    GrabProgram::Get().host = host;
    GrabWork::Get().Load(programNo, title != nullptr ? title : u"", workRecord);
    olza::coordgrab::RecalcDialog calc(GrabWork::Get());
    const int end = calc.DoModal();
    // Maps the dialog's end code for the caller: 1 becomes 0, kNotDone becomes kCalcNotDone, and
    // any other end, such as a cancel, becomes 1.
    return end == 1 ? 0 : end == olza::coordgrab::RecalcDialog::kNotDone ? kCalcNotDone : 1;
}
