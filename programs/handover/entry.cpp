// The four entry points the main program calls.

#include "programs/handover/handover_resource.h"
#include "programs/handover/program.h"

#include "libs/tslink/tslink.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/module_state.h"
#include "platform/user/queue.h"

using olza::handover::Program;

#define HANDOVER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Screens are told of instrument events with this message (code, datum).
constexpr UINT kInstrumentEvent = WM_USER + 100;

} // namespace

HANDOVER_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int /*workRecord*/) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Program& p = Program::Get();
    p.host = host;
    olza::handover::WritePassThroughSpeed(programNo);
    olza::handover::SetUpPassThroughPort();
    p.Start(host, programNo, title);
    p.ShowScreen(IDD_OUTPUT_SETUP);
    return 0;
}

HANDOVER_EXPORT int JAppEvent(int code, int datum) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (code == 1)
        olza::handover::SetUpPassThroughPort();
    CDialog* screen = Program::Get().screen();
    if (screen != nullptr && screen->GetSafeHwnd() != nullptr)
        SendMessage(screen->GetSafeHwnd(), kInstrumentEvent, static_cast<WPARAM>(code),
                    static_cast<LPARAM>(datum));
    return 0;
}

HANDOVER_EXPORT int JAppExit(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Program& p = Program::Get();
    TSLINKComInit(0);
    olza::handover::RestorePassThroughSpeed(p.programNo);
    p.CloseScreen();
    p.ShowScreen(0); // lets the retired screen object go as well
    return 0;
}

// The tool keeps no work records.
HANDOVER_EXPORT int JAppCalc(HWND, int, const WCHAR*, int) {
    return 0;
}
