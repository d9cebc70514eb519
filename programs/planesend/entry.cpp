// The four entry points the main program calls. The program is modal: the whole visit runs
// inside JAppInit, as the main screen and the selection screen one after the other.

#include "programs/planesend/page_sequence.h"
#include "programs/planesend/send_settings.h"

#include "common/shell_messages.h"
#include "platform/mfc/module_state.h"
#include "platform/user/queue.h"

#define PLANESEND_EXPORT extern "C" __attribute__((visibility("default")))

PLANESEND_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int /*workRecord*/) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    olza::planesend::SetProgramContext(programNo, title);
    olza::planesend::LoadSendSettings();
    olza::planesend::RunPageSequence(host);
    PostMessage(host, WM_PROGDONE, 0, 0);
    return 0;
}

// Instrument events are ignored and there is nothing to release.
static int nothing() {
    return 0;
}

PLANESEND_EXPORT int JAppEvent(int, int) {
    return nothing();
}

PLANESEND_EXPORT int JAppExit(void) {
    return nothing();
}

PLANESEND_EXPORT int JAppCalc(HWND, int, const WCHAR*, int) {
    return nothing();
}
