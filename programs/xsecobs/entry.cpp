// The four entry points the main program calls.

#include "programs/xsecobs/program.h"
#include "programs/xsecobs/xsecobs_resource.h"

#include "common/shell_messages.h"
#include "libs/formkit/message_box.h"
#include "libs/formkit/safety_error_box.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/core/constants.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/module_state.h"
#include "platform/user/queue.h"

#include <cstdio>
#include <string>

using namespace olza::xsecobs;

#define XSECOBS_EXPORT extern "C" __attribute__((visibility("default")))

XSECOBS_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    XsecProgram& p = Program();
    p.host = host;
    p.programNo = programNo;
    p.title = title != nullptr ? title : u"";
    p.line = {}; // the line of the line check lives as long as this run of the program
    const int safetyRc = VigilancyStt(host, programNo, title, workRecord);
    if (safetyRc != 0)
        olza::formkit::SafetyErrorBox(host, safetyRc);
    p.work.safety.show = [](int code) { olza::formkit::SafetyErrorBox(nullptr, code); };
    p.work.safety.Start(safetyRc != 0);
    TSLINKSetFrontPointAngle(-1, -1);
    XsecOpenWork(workRecord); // a refusal has shown its box; the menu comes all the same
    XsecShowScreen(IDD_XSEC_MENU);
    return 0;
}

XSECOBS_EXPORT int JAppEvent(int code, int datum) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDialog* screen = Program().screen.get();
    if (screen != nullptr && screen->GetSafeHwnd() != nullptr)
        SendMessage(screen->GetSafeHwnd(), WM_INSTEVENT, static_cast<WPARAM>(code),
                    static_cast<LPARAM>(datum));
    return 0;
}

// The host's recalculation: the connection batch on the work record; 1 when it was stopped or
// could not finish, so that the host does not take the old list for a new one.
XSECOBS_EXPORT int JAppCalc(HWND window, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    XsecProgram& p = Program();
    p.programNo = programNo;
    p.title = title != nullptr ? title : u"";
    p.work.safety.Start(true); // the host's recalculation runs without the safety log
    XsecOpenWork(workRecord);
    if (p.work.SetupCount() == 0)
        return 0;
    return XsecRunConnection(CWnd::FromHandle(window)) == 1 ? 0 : 1;
}

XSECOBS_EXPORT int JAppExit(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    TSLINKSetFrontPointAngle(-1, -1);
    XsecShowScreen(0);
    XsecShowScreen(0); // lets the retired screen object go as well
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", Program().work.lastTarget());
    const std::string t(text);
    SetAppJkn(99999, u"Fs", std::u16string(t.begin(), t.end()).c_str());
    VigilancyEnd();
    return 0;
}
