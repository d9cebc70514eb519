// The four entry points the main program calls.

#include "programs/sweepobs/calc_dialog.h"
#include "programs/sweepobs/face_work.h"
#include "programs/sweepobs/program.h"
#include "programs/sweepobs/sweepobs_resource.h"

#include "common/program_contract.h"
#include "common/shell_messages.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/module_state.h"
#include "platform/user/queue.h"

using olza::sweepobs::FaceProgram;
using olza::sweepobs::FaceWork;

// C linkage keeps the names unmangled and default visibility exports them, so that the host can
// find the entry points by their plain names.
#define SWEEPOBS_EXPORT extern "C" __attribute__((visibility("default")))

SWEEPOBS_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    FaceProgram& p = FaceProgram::Get();
    p.host = host;
    // The work must be loaded before a screen is shown, since screens copy from FaceWork as they
    // open.
    FaceWork::Get().Load(programNo, title != nullptr ? title : u"", workRecord);
    p.ShowFaceScreen(IDD_FACE_SETUP);
    return 0;
}

SWEEPOBS_EXPORT int JAppEvent(int code, int datum) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDialog* screen = FaceProgram::Get().screen();
    // SendMessage returns only after the screen has handled the event, so a slow handler holds up
    // the caller. With no screen window the event is dropped.
    if (screen != nullptr && screen->GetSafeHwnd() != nullptr)
        SendMessage(screen->GetSafeHwnd(), WM_INSTEVENT, static_cast<WPARAM>(code),
                    static_cast<LPARAM>(datum));
    return 0;
}

SWEEPOBS_EXPORT int JAppExit(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    FaceProgram& p = FaceProgram::Get();
    p.ShowFaceScreen(0);
    p.ShowFaceScreen(0); // lets the retired screen object go as well
    FaceWork::Get().Free();
    return 0;
}

// Runs modally with a FaceWork loaded for this call and freed after the dialog ends. Dialog result
// 1 becomes 0, kNotDone becomes kCalcNotDone, and any other result, such as 2 from Cancel, becomes
// 1.
SWEEPOBS_EXPORT int JAppCalc(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    FaceProgram::Get().host = host;
    FaceWork& work = FaceWork::Get();
    work.Load(programNo, title != nullptr ? title : u"", workRecord);
    olza::sweepobs::CalcDialog calc(work);
    const int result = calc.DoModal();
    work.Free();
    return result == 1 ? 0 : result == olza::sweepobs::CalcDialog::kNotDone ? kCalcNotDone : 1;
}
