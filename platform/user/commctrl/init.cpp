// Class registration, and the built-in "coredll" module.

#include "platform/user/commctrl/init.h"

#include "platform/core/errors.h"
#include "platform/kernel/module.h"
#include "platform/user/commctrl/ctl_base.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/commctrl/procedures.h"
#include "platform/user/commctrl/progress.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/commctrl/trackbar.h"
#include "platform/user/commctrl/updown.h"

namespace olza::commctrl {
namespace {

struct ClassEntry {
    DWORD icc;
    const char16_t* name;
    WNDPROC (*procedure)();
    UINT style;
};

constexpr ClassEntry kClasses[] = {
    {ICC_TAB_CLASSES, WC_TABCONTROL, tab_procedure, CS_DBLCLKS | CS_GLOBALCLASS},
    {ICC_PROGRESS_CLASS, PROGRESS_CLASS, progress_procedure, CS_GLOBALCLASS},
    {ICC_BAR_CLASSES, TRACKBAR_CLASS, trackbar_procedure, CS_GLOBALCLASS},
    {ICC_UPDOWN_CLASS, UPDOWN_CLASS, updown_procedure, CS_GLOBALCLASS},
    {ICC_LISTVIEW_CLASSES, WC_LISTVIEW, listview_procedure, CS_DBLCLKS | CS_GLOBALCLASS},
};

// A class that exists already (registered at load, or by an earlier call) counts as done.
bool register_classes(DWORD icc) {
    bool ok = true;
    for (const ClassEntry& c : kClasses) {
        if (!(icc & c.icc))
            continue;
        WNDCLASS existing{};
        if (GetClassInfo(nullptr, c.name, &existing))
            continue;
        WNDCLASS wc{};
        wc.style = c.style;
        wc.lpfnWndProc = c.procedure();
        wc.cbWndExtra = kStateExtra;
        wc.hCursor = nullptr;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = c.name;
        if (!RegisterClass(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            ok = false;
    }
    return ok;
}

// The suite finds ImageList_Draw by name in "coredll.dll", which is the platform itself.
void register_coredll() {
    register_builtin_module(u"coredll", {{"ImageList_Draw", 0, reinterpret_cast<void*>(&ImageList_Draw)}});
}

// Done when the library loads, before any caller can make a window of these classes.
[[maybe_unused]] const bool g_loaded = [] {
    register_classes(ICC_WIN95_CLASSES);
    register_coredll();
    return true;
}();

} // namespace
} // namespace olza::commctrl

void InitCommonControls() {
    olza::commctrl::register_classes(ICC_WIN95_CLASSES);
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return olza::commctrl::register_classes(init->dwICC) ? TRUE : FALSE;
}
