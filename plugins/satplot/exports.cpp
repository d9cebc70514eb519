// The map plug-in's entry points (no JCadMessage: instrument events are not for this plug-in).

#include "plugins/satplot/frame.h"

#include "platform/mfc/module_state.h"

// Passes the host's calls on to the frame functions. Each entry switches to the plug-in's own MFC
// module state first, and the macro restores the host's on return; without it MFC would look for
// the dialog templates in the host's resources.
#define SATPLOT_API extern "C" __attribute__((visibility("default")))

using namespace olza::satplot;

SATPLOT_API int JCadMain(HWND host, int, const WCHAR*, int subCommand, int slot) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return FrameMain(host, subCommand, slot);
}

SATPLOT_API int JCadEvent(int code) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return FrameEvent(code);
}

SATPLOT_API int JCadEnable(BOOL on) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return FrameEnable(on);
}

SATPLOT_API int JCadClose(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return FrameClose();
}
