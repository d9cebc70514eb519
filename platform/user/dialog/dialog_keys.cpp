// Keyboard navigation: IsDialogMessage, the tab order and groups.

#include "platform/core/constants.h"
#include "platform/user/controls/control_order.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog_internal.h"
#include "platform/user/user.h"

#include <algorithm>
#include <vector>

namespace olza::dialog {
namespace {

// By the control's own styles, so that a dialog still hidden (in WM_INITDIALOG) has a tab order.
bool usable(HWND hwnd) {
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The dialog's controls in dialog order, the controls of DS_CONTROL pages in their place.
void collect(HWND parent, std::vector<HWND>& out) {
    for (HWND c : controls::children_in_dialog_order(parent)) {
        // A nested page never enters the list itself; its children take its place. A hidden or
        // disabled page drops its whole subtree, because its children's own styles would still
        // look usable. Ordinary controls are added whatever their state, and the callers filter
        // them.
        if ((GetWindowLong(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) &&
            (GetWindowLong(c, GWL_STYLE) & WS_CHILD)) {
            if (usable(c))
                collect(c, out);
            continue;
        }
        out.push_back(c);
    }
}

std::vector<HWND> all_controls(HWND dialog) {
    std::vector<HWND> out;
    collect(dialog, out);
    return out;
}

bool is_tab_stop(HWND hwnd) {
    return (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) && usable(hwnd);
}

// Walks `list` cyclically from `from` (npos: from the start or the end) for a control that
// `ok` accepts.
template <typename Ok>
HWND walk(const std::vector<HWND>& list, size_t from, bool previous, Ok ok) {
    size_t n = list.size();
    if (n == 0)
        return nullptr;
    // Starting at k = 1 tries the neighbour first and `from` itself last, so a sole acceptable
    // control is found again. Going back from index 1 in a list of 5, k = 1, 2, 3 visits 0, 4, 3;
    // adding n before subtracting keeps the unsigned index from wrapping.
    for (size_t k = 1; k <= n; ++k) {
        size_t i = 0;
        if (from == static_cast<size_t>(-1))
            i = previous ? n - k : k - 1;
        else
            i = previous ? (from + n - k % n) % n : (from + k) % n;
        if (ok(list[i]))
            return list[i];
    }
    return nullptr;
}

// The -1 for a window not in the list is the value walk takes as "start from the end of the list
// that suits the direction".
size_t index_of(const std::vector<HWND>& list, HWND hwnd) {
    auto it = std::find(list.begin(), list.end(), hwnd);
    return it == list.end() ? static_cast<size_t>(-1) : static_cast<size_t>(it - list.begin());
}

// The message goes along so that a control can answer for this particular key; a null msg asks in
// general.
LRESULT dialog_code(HWND hwnd, const MSG* msg) {
    return SendMessage(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

void arrow(HWND dialog, HWND focus, bool previous) {
    HWND from = control_of(dialog, focus);
    HWND next = GetNextDlgGroupItem(dialog, from, previous);
    if (!next || next == from)
        return;
    // A radio button takes the focus first and is clicked only if it is an automatic one not yet
    // checked, so arrowing onto the checked button sends no second click. IsWindow is asked again
    // because handlers run by the focus change may destroy the button.
    if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
        set_dialog_focus(dialog, next);
        if (IsWindow(next) && (GetWindowLong(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
            SendMessage(next, BM_GETCHECK, 0, 0) != BST_CHECKED)
            SendMessage(next, BM_CLICK, 0, 0);
        return;
    }
    // TRUE in lParam marks wParam as a window handle; dialog_key passes 0 there, which makes
    // wParam a direction instead.
    SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
}

// Tries three targets in order: the focused push button, the default id the dialog reports, then
// IDOK.
void enter(HWND dialog) {
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus) && IsWindowEnabled(focus) &&
        (SendMessage(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                    reinterpret_cast<LPARAM>(focus));
        return;
    }
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(def) == DC_HASDEFID) {
        HWND button = GetDlgItem(dialog, LOWORD(def));
        // A disabled default button swallows the key. An id with no control behind it is still
        // sent, with a null handle, so the dialog procedure can act on it.
        if (!button || IsWindowEnabled(button))
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(LOWORD(def), BN_CLICKED),
                        reinterpret_cast<LPARAM>(button));
        return;
    }
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

// A key the dialog manager handles; false to dispatch it as it is.
bool dialog_key(HWND dialog, const MSG* msg) {
    // The control's claims come first: DLGC_WANTMESSAGE takes any key, while DLGC_WANTTAB and
    // DLGC_WANTARROWS below cover only their own.
    LRESULT code = dialog_code(msg->hwnd, msg);
    if (code & DLGC_WANTMESSAGE)
        return false;
    switch (msg->wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            return false;
        SendMessage(dialog, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS)
            return false;
        arrow(dialog, msg->hwnd, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
        return true;
    case VK_ESCAPE:
    case VK_CANCEL:
        // Sent even if the dialog has no IDCANCEL control; the message box's procedure depends on
        // this to answer Esc in a box with OK alone.
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return true;
    case VK_RETURN:
    case VK_EXECUTE:
        enter(dialog);
        return true;
    default:
        return false;
    }
}

} // namespace
} // namespace olza::dialog

using namespace olza::dialog;

// A nested window, such as a combo box's edit field, is first mapped to its control. If no tab
// stop is usable the starting control comes back, which is null when none was given.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog))
        return nullptr;
    std::vector<HWND> list = all_controls(dialog);
    HWND from = control ? control_of(dialog, control) : nullptr;
    HWND found = walk(list, index_of(list, from), previous != FALSE, is_tab_stop);
    return found ? found : from;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog))
        return nullptr;
    HWND from = control ? control_of(dialog, control) : nullptr;
    // With a starting control the search stays inside its group; without one it runs over the
    // whole dialog.
    std::vector<HWND> group = from ? olza::controls::group_of(from) : all_controls(dialog);
    // usable is tested first, so hidden and disabled controls are not sent a message.
    auto ok = [](HWND h) { return usable(h) && !(SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_STATIC); };
    HWND found = walk(group, index_of(group, from), previous != FALSE, ok);
    return found ? found : from;
}

// TRUE means the message has been dealt with, including the plain dispatch at the end, so the
// caller must not dispatch it again. Only WM_KEYDOWN is looked at for navigation; everything else
// for the dialog or its children goes straight through.
BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
    if (!dialog || !msg || !IsWindow(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    if (msg->message == WM_KEYDOWN && dialog_key(dialog, msg))
        return TRUE;
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
