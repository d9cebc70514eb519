// The four entry points the main program calls.

#include "programs/routecalc/calc_dialog.h"
#include "programs/routecalc/main_dialog.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"
#include "platform/mfc/module_state.h"
#include "platform/user/queue.h"

#define ROUTECALC_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// A null pointer gives an empty string, since a std::u16string must not be built from null.
std::u16string TextOf(const WCHAR* text) {
    return text != nullptr ? text : u"";
}
} // namespace

ROUTECALC_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    TSLINKKeybdEnable(0);
    {
        // The inner scope destroys the screen, whose destructor frees the route, before
        // WM_PROGDONE tells the host that the program is done.
        olza::routecalc::RouteMainDialog screen(programNo, TextOf(title), workRecord);
        screen.DoModal();
        TSLINKKeybdEnable(1);
    }
    PostMessage(host, WM_PROGDONE, 0, 0);
    return 0;
}

ROUTECALC_EXPORT int JAppEvent(int, int) {
    return 0;
}

ROUTECALC_EXPORT int JAppExit(void) {
    return 0;
}

ROUTECALC_EXPORT int JAppCalc(HWND, int programNo, const WCHAR* text, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    olza::routecalc::RouteCalcDialog screen(programNo, TextOf(text), workRecord);
    // The dialog's 1 becomes 0 for the caller, and every other result, a failed DoModal included,
    // becomes 1.
    return screen.DoModal() == 1 ? 0 : 1;
}
