// The four entry points the main program calls.

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/field_book_screen.h"
#include "programs/setobs-common/program.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/settings.h"
#include "programs/setobs-common/station_table.h"

#include "common/shell_messages.h"
#include "libs/formkit/message_box.h"
#include "libs/tslink/tslink.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/module_state.h"
#include "platform/user/queue.h"

using olza::setobs::Ctx;
using olza::setobs::Program;

#define SETOBS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A null title becomes an empty string, because building a u16string from a null pointer is
// undefined.
std::u16string TitleOf(const WCHAR* title) {
    return title != nullptr ? std::u16string(title) : std::u16string();
}

} // namespace

SETOBS_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int workRecord) {
    // Switches MFC to this module's state first, so that dialog resources such as IDD_MENU are
    // looked up here and not in the host.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Program& p = Program::Get();
    p.host = host;
    int rc = VigilancyStt(host, programNo, title, workRecord);
    // A non-zero code is only reported to the user; the work record is loaded afterwards all the
    // same.
    if (rc != 0) {
        WCHAR text[100] = {};
        VigilancyErrMsg(rc, text);
        TMessageBox(host, text, u"セーフティーデータエラー", MB_ICONHAND);
    }
    TSLINKSetFrontPointAngle(-1, -1);
    if (olza::setobs::LoadWorkRecord(programNo, TitleOf(title), workRecord) != 0)
        p.EndProgram();
    else
        p.SwitchScreen(IDD_MENU);
    return 0;
}

// Hands an instrument event to the current screen's window, code in WPARAM and datum in LPARAM.
// SendMessage returns only once the screen has handled it; with no window open the event is
// dropped, and the result is 0 either way.
SETOBS_EXPORT int JAppEvent(int code, int datum) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDialog* screen = Program::Get().screen();
    if (screen != nullptr && screen->GetSafeHwnd() != nullptr)
        SendMessage(screen->GetSafeHwnd(), WM_INSTEVENT, static_cast<WPARAM>(code),
                    static_cast<LPARAM>(datum));
    return 0;
}

SETOBS_EXPORT int JAppExit(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Program& p = Program::Get();
    TSLINKSetFrontPointAngle(-1, -1);
    p.DestroyCurrentScreen();
    p.DestroyCurrentScreen(); // lets the retired screen object go as well
    olza::setobs::SaveSettings(Ctx());
    VigilancyEnd();
    return 0;
}

SETOBS_EXPORT int JAppCalc(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Program::Get().host = host;
    // Loading comes first because the walk takes its stations and settings from the shared
    // context. A failed load returns 1, the same value as a cancelled run or a refused entry.
    if (olza::setobs::LoadWorkRecord(programNo, TitleOf(title), workRecord) != 0)
        return 1;
    return olza::setobs::RunFieldBookSilently();
}
