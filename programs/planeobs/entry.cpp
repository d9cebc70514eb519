// The four entry points the main program calls.

#include "programs/planeobs/field_book_dialogs.h"
#include "programs/planeobs/planeobs_resource.h"
#include "programs/planeobs/program.h"

#include "common/shell_messages.h"
#include "libs/formkit/message_box.h"
#include "libs/tslink/tslink.h"
#include "outside/VIGILANC/vigilanc.h"
#include "outside/attrkit/attrkit.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/module_state.h"
#include "platform/user/queue.h"

using olza::planeobs::Program;

#define PLANEOBS_EXPORT extern "C" __attribute__((visibility("default")))

PLANEOBS_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int workRecord) {
    // Switches MFC to this module's state until the function returns, so that dialogs and strings
    // are found in this module's resources and not in the caller's.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Program& p = Program::Get();
    p.host = host;
    int rc = VigilancyStt(host, programNo, title, workRecord);
    // A failed start is reported to the user, but initialisation carries on and the function still
    // returns 0.
    if (rc != 0) {
        WCHAR text[100] = {};
        VigilancyErrMsg(rc, text);
        TMessageBox(host, text, u"セーフティーデータエラー", MB_ICONHAND);
    }
    std::u16string t = title != nullptr ? title : u"";
    if (t.size() > 19)
        t.resize(19);
    // Only program 31 keeps the caller's title and runs in mode 0; the others get mode 1 and a
    // fixed title.
    if (programNo == 31) {
        p.mode = 0;
    } else {
        p.mode = 1;
        t = u"平面観測";
    }
    p.title = t;
    olza::planeobs::SetUpPassThroughPort();
    JZokuseiFileLoad();
    TSLINKSetFrontPointAngle(-1, -1);
    // Both handlers are set before Open, so an error raised while the record is being opened
    // already has somewhere to go.
    p.work.onWriteError = olza::planeobs::ShowWriteError;
    p.work.onSafetyError = olza::planeobs::ShowSafetyError;
    // Settings and work records always belong to program 31.
    p.work.Open(31, p.title, workRecord);
    p.ShowScreen(IDD_WORK_SELECT);
    return 0;
}

PLANEOBS_EXPORT int JAppEvent(int code, int datum) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Event code 1 sets up the port before the current screen hears of the event.
    if (code == 1)
        olza::planeobs::SetUpPassThroughPort();
    CDialog* screen = Program::Get().screen();
    if (screen != nullptr && screen->GetSafeHwnd() != nullptr)
        SendMessage(screen->GetSafeHwnd(), WM_INSTEVENT, static_cast<WPARAM>(code),
                    static_cast<LPARAM>(datum));
    return 0;
}

PLANEOBS_EXPORT int JAppExit(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Program& p = Program::Get();
    TSLINKComInit(0);
    TSLINKSetFrontPointAngle(-1, -1);
    // The screen closes before the settings are saved, so anything it stores in them while closing
    // is still written.
    p.CloseScreen();
    p.ShowScreen(0); // lets the retired screen object go as well
    olza::planeobs::SaveSettings(p.work.settings);
    VigilancyEnd();
    return 0;
}

PLANEOBS_EXPORT int JAppCalc(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Program& p = Program::Get();
    p.host = host;
    p.work.onWriteError = olza::planeobs::ShowWriteError;
    p.work.onSafetyError = olza::planeobs::ShowSafetyError;
    p.work.Open(programNo, title != nullptr ? title : u"", workRecord);
    olza::planeobs::FieldBookCalcDialog calc(p.work, 0);
    // The dialog ends with 1 only after the last station; a cancelled run makes this function
    // return 1 instead of 0.
    return calc.DoModal() == 1 ? 0 : 1;
}
