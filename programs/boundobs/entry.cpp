// The four entry points the main program calls. The program has no batch computation.

#include "programs/boundobs/bound_work.h"
#include "programs/boundobs/boundobs_resource.h"
#include "programs/boundobs/program.h"

#include "common/shell_messages.h"
#include "libs/formkit/message_box.h"
#include "libs/tslink/tslink.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/module_state.h"
#include "platform/user/cursor.h"
#include "platform/user/queue.h"

#include <string>

using olza::boundobs::BoundProgram;
using olza::boundobs::BoundWork;

// C linkage keeps the names unmangled and default visibility exports them, so that the main
// program can find the entry points by name.
#define BOUNDOBS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The program keeps at most 19 characters of its title; a longer one is cut.
constexpr size_t kTitleLength = 19;

} // namespace

BOUNDOBS_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    BoundProgram& p = BoundProgram::Get();
    p.host = host;
    if (const int rc = VigilancyStt(host, programNo, title, workRecord); rc != 0) {
        WCHAR text[100] = {};
        VigilancyErrMsg(rc, text);
        TMessageBox(host, text, u"セーフティーデータエラー", MB_ICONHAND);
    }
    TSLINKSetFrontPointAngle(-1, -1);
    // A null title counts as an empty one, since a string cannot be built from a null pointer.
    std::u16string name = title != nullptr ? title : u"";
    if (name.size() > kTitleLength)
        name.resize(kTitleLength);
    // Loading a stored record runs under a wait cursor and with TSLINK processing switched off;
    // both are put back afterwards. Record 0 goes through the same Load without them.
    if (workRecord != 0) {
        TSLINKProcessEnable(0);
        HCURSOR was = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        BoundWork::Get().Load(programNo, name, workRecord);
        SetCursor(was);
        TSLINKProcessEnable(1);
    } else {
        BoundWork::Get().Load(programNo, name, workRecord);
    }
    p.ShowScreen(IDD_BOUND_CONDITIONS);
    return 0;
}

// Hands an event to the open screen, with the code in wParam and the datum in lParam. SendMessage
// returns only when the screen has handled it. Without a screen or its window the event is
// dropped, and the answer is still 0.
BOUNDOBS_EXPORT int JAppEvent(int code, int datum) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDialog* screen = BoundProgram::Get().screen();
    if (screen != nullptr && screen->GetSafeHwnd() != nullptr)
        SendMessage(screen->GetSafeHwnd(), WM_INSTEVENT, static_cast<WPARAM>(code),
                    static_cast<LPARAM>(datum));
    return 0;
}

// Stored work records need no recalculation.
BOUNDOBS_EXPORT int JAppCalc(HWND, int, const WCHAR*, int) {
    return 0;
}

// The screens are closed before VigilancyEnd, the counterpart of the VigilancyStt call in
// JAppInit.
BOUNDOBS_EXPORT int JAppExit(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    TSLINKSetFrontPointAngle(-1, -1);
    BoundProgram& p = BoundProgram::Get();
    p.ShowScreen(0);
    p.ShowScreen(0); // lets the retired screen object go as well
    VigilancyEnd();
    return 0;
}
