// The four entry points the main program calls.

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program.h"
#include "programs/fixobs/reductions.h"
#include "programs/fixobs/settings.h"
#include "programs/fixobs/work_record.h"

#include "common/shell_messages.h"
#include "libs/formkit/message_box.h"
#include "libs/formkit/safety_error_box.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/module_state.h"
#include "platform/user/queue.h"

using namespace olza::fixobs;

// C linkage and default visibility keep the entry points findable under their plain names from
// outside the library.
#define FIXOBS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The display settings are read once, as the library is loaded.
const bool kDisplayLoaded = (FixLoadDisplay(), true);

} // namespace

FIXOBS_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int workRecord) {
    // Makes this library's module state current until the function returns, so that resources are
    // looked up here and not in the host.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    (void)kDisplayLoaded;
    FixProgram& p = Program();
    p.host = host;
    // A failure is shown but does not stop the program; it is passed on to safety.Start below,
    // after the show callback is in place.
    const int safetyRc = VigilancyStt(host, programNo, title, workRecord);
    if (safetyRc != 0)
        olza::formkit::SafetyErrorBox(host, safetyRc);
    FixState& s = State();
    s.safety.show = [](int code) { olza::formkit::SafetyErrorBox(nullptr, code); };
    s.safety.Start(safetyRc != 0);
    s.programNo = programNo;
    s.programTitle = title != nullptr ? title : u"";
    s.mode = 0;
    s.modeTitle.clear();
    s.onWriteError = FixShowWriteError;
    s.flags = FixLoadFlags();
    // Loaded before the screen is chosen, because the choice for an existing work record depends
    // on s.mode.
    FixLoadWork(s, workRecord);
    if (workRecord == 0)
        FixSwitchScreen(IDD_FIX_MENU);
    else
        FixSwitchScreen(s.mode == 1 ? IDD_FIX_REGISTER : IDD_FIX_STATION);
    return 0;
}

// SendMessage returns only after the screen has handled the event. With no screen window the event
// is dropped, and the result is 0 either way.
FIXOBS_EXPORT int JAppEvent(int code, int datum) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDialog* screen = Program().screen.get();
    if (screen != nullptr && screen->GetSafeHwnd() != nullptr)
        SendMessage(screen->GetSafeHwnd(), WM_INSTEVENT, static_cast<WPARAM>(code),
                    static_cast<LPARAM>(datum));
    return 0;
}

FIXOBS_EXPORT int JAppCalc(HWND, int, const WCHAR*, int) {
    return 0;
}

FIXOBS_EXPORT int JAppExit(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The screen is closed before the flags are saved and the safety log is ended, so whatever it
    // does on closing still finds both in use.
    FixCloseScreen();
    FixSwitchScreen(0); // lets the retired screen object go as well
    FixSaveFlags(State().flags);
    VigilancyEnd();
    return 0;
}
