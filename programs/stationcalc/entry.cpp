// The four entry points the main program calls. The program keeps no safety records and has no
// batch computation.

#include "programs/stationcalc/program.h"
#include "programs/stationcalc/station_work.h"
#include "programs/stationcalc/stationcalc_resource.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/module_state.h"
#include "platform/user/queue.h"

using olza::stationcalc::StationProgram;
using olza::stationcalc::StationWork;

// C linkage keeps the names unmangled for lookup by name, and default visibility exports them even
// if the library is built with hidden symbols.
#define STATIONCALC_EXPORT extern "C" __attribute__((visibility("default")))

// The module state is switched first so that dialog resources are looked up in this library. The
// work is loaded before the menu opens, because the menu reads its title and name from it.
STATIONCALC_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    TSLINKSetFrontPointAngle(-1, -1);
    StationProgram& p = StationProgram::Get();
    p.host = host;
    StationWork::Get().Load(programNo, title != nullptr ? title : u"", workRecord);
    p.ShowScreen(IDD_STATION_MENU);
    return 0;
}

// The event is sent, not posted, so the screen has handled it on return. With no open screen it is
// dropped.
STATIONCALC_EXPORT int JAppEvent(int code, int datum) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDialog* screen = StationProgram::Get().screen();
    if (screen != nullptr && screen->GetSafeHwnd() != nullptr)
        SendMessage(screen->GetSafeHwnd(), WM_INSTEVENT, static_cast<WPARAM>(code),
                    static_cast<LPARAM>(datum));
    return 0;
}

STATIONCALC_EXPORT int JAppExit(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Puts back the values set at the start, since saving a known point sets the angles of that
    // sighting.
    TSLINKSetFrontPointAngle(-1, -1);
    StationProgram& p = StationProgram::Get();
    p.ShowScreen(0);
    p.ShowScreen(0); // lets the retired screen object go as well
    return 0;
}

STATIONCALC_EXPORT int JAppCalc(HWND, int, const WCHAR*, int) {
    return 0;
}
