// The four entry points the main program calls.

#include "programs/Ageing/ageing_log.h"
#include "programs/Ageing/ageing_resource.h"
#include "programs/Ageing/ageing_state.h"
#include "programs/Ageing/program.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/module_state.h"
#include "platform/user/queue.h"

#include <algorithm>
#include <iterator>

using namespace olza::ageing;

#define AGEING_EXPORT extern "C" __attribute__((visibility("default")))

AGEING_EXPORT int JAppInit(HWND host, int, const WCHAR*, int) {
    // Makes this library's own MFC state current for the call, so that its dialogs are looked up
    // in its own resources.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ModuleState& s = State();
    // Must come first: it also clears the host and the two log paths that are set below.
    ResetState(s);
    s.host = host;
    TsInstInfo info{};
    TSLINKGetInstInfo(&info);
    // The serial text as the instrument reported it, never read past its field.
    const WCHAR* begin = std::begin(info.serial);
    // When the field has no terminator, the search stops at its end and the whole field is taken.
    const std::u16string serial(begin, std::find(begin, std::cend(info.serial), u'\0'));
    // One time serves both names, and the paths stay fixed until the next start, so a resumed or
    // repeated test appends to the same two logs.
    const LocalTime now = Now();
    s.prLog = LogPath(u"PR", info.modelCode, serial, now);
    s.npLog = LogPath(u"NP", info.modelCode, serial, now);
    AgeingProgram& p = AgeingProgram::Get();
    p.host = host;
    p.ShowScreen(IDD_AGEING_MAIN);
    return 0;
}

AGEING_EXPORT int JAppEvent(int code, int datum) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDialog* screen = AgeingProgram::Get().screen();
    // An event that arrives while no screen window exists is dropped; otherwise it is handled
    // before this call returns.
    if (screen != nullptr && screen->GetSafeHwnd() != nullptr)
        SendMessage(screen->GetSafeHwnd(), WM_INSTEVENT, static_cast<WPARAM>(code),
                    static_cast<LPARAM>(datum));
    return 0;
}

AGEING_EXPORT int JAppExit(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    AgeingProgram& p = AgeingProgram::Get();
    p.ShowScreen(0);
    p.ShowScreen(0); // lets the retired screen object go as well
    return 0;
}

AGEING_EXPORT int JAppCalc(HWND, int, const WCHAR*, int) {
    return 0;
}
