// DefDlgProc: the dialog procedure's caller and what dialogs do by default.

#include "platform/core/constants.h"
#include "platform/core/errors.h"
#include "platform/user/controls/control_base.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog_internal.h"
#include "platform/user/user.h"

namespace olza::dialog {
namespace {

// Messages whose handled result is the dialog procedure's return value, not DWL_MSGRESULT.
bool returns_directly(UINT message) {
    switch (message) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
        return true;
    default:
        return false;
    }
}

// The button type is a number within the style bits, not a set of flags, so it is masked out and
// compared whole. Check boxes and radio buttons are therefore not push buttons.
bool is_push_button(HWND hwnd) {
    if (!controls::is_class(hwnd, WC_BUTTON))
        return false;
    UINT type = static_cast<UINT>(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// A focus outside the dialog leaves the earlier saved control in place, so a dialog that is hidden
// and then deactivated does not lose it.
void save_focus(HWND hwnd, DialogInfo& info) {
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd, focus))
        info.saved_focus = focus;
}

// The saved control may have been destroyed, moved out, hidden or disabled since it was saved, so
// each of these is tested before it gets the focus.
void restore_focus(HWND hwnd, DialogInfo& info) {
    HWND focus = info.saved_focus;
    if (focus && IsWindow(focus) && IsChild(hwnd, focus) && IsWindowVisible(focus) &&
        IsWindowEnabled(focus)) {
        SetFocus(focus);
        return;
    }
    info.saved_focus = nullptr;
    // With no usable saved control the first tab stop is taken, and the dialog itself when there
    // is none. WM_SETFOCUS leads here too, so the dialog does not ask for a focus it already has.
    HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    if (first)
        set_dialog_focus(hwnd, first);
    else if (GetFocus() != hwnd)
        SetFocus(hwnd);
}

// The dialog asks itself for the brush, which gives its dialog procedure the chance to choose one.
// If the answer is null, DefWindowProc is called directly and supplies the button face brush.
void erase(HWND hwnd, HDC dc) {
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessage(hwnd, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    if (!brush)
        brush = reinterpret_cast<HBRUSH>(DefWindowProc(hwnd, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(hwnd)));
    RECT r{};
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, brush);
}

// The low word of the result is the id and the high word DC_HASDEFID; 0 means there is no default
// button. The children are searched only while no id is recorded.
LRESULT get_default_id(HWND hwnd, const DialogInfo& info) {
    if (info.default_id)
        return MAKELRESULT(info.default_id, DC_HASDEFID);
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            return MAKELRESULT(GetDlgCtrlID(c), DC_HASDEFID);
    return 0;
}

void next_control(HWND hwnd, WPARAM wparam, LPARAM lparam) {
    HWND target = nullptr;
    if (LOWORD(lparam)) {
        target = reinterpret_cast<HWND>(wparam);
    } else {
        HWND focus = GetFocus();
        // The focus may be in a window inside a control, so the search for the next tab stop
        // starts from the control that contains it.
        HWND from = focus ? control_of(hwnd, focus) : nullptr;
        target = GetNextDlgTabItem(hwnd, from, wparam != 0);
    }
    // This also turns away a handle passed in wparam that does not belong to the dialog.
    if (target && IsChild(hwnd, target))
        set_dialog_focus(hwnd, target);
}

LRESULT default_processing(HWND hwnd, DialogInfo* info, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_ERASEBKGND:
        erase(hwnd, reinterpret_cast<HDC>(wparam));
        return 1;
    case WM_SHOWWINDOW:
        if (!wparam && info)
            save_focus(hwnd, *info);
        return DefWindowProc(hwnd, message, wparam, lparam);
    case WM_ACTIVATE:
        if (!info)
            return DefWindowProc(hwnd, message, wparam, lparam);
        if (LOWORD(wparam) == WA_INACTIVE)
            save_focus(hwnd, *info);
        else
            restore_focus(hwnd, *info);
        // WM_ACTIVATE must not go on to DefWindowProc here, which would move the focus from the
        // restored control to the dialog window.
        return 0;
    case WM_SETFOCUS:
        if (info)
            restore_focus(hwnd, *info);
        return 0;
    case WM_CLOSE: {
        // The dialog is not destroyed here, as DefWindowProc would do; the dialog procedure
        // decides what cancelling means. A dialog without an IDCANCEL control still gets the
        // command, with lParam 0.
        HWND cancel = GetDlgItem(hwnd, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_NEXTDLGCTL:
        next_control(hwnd, wparam, lparam);
        return 0;
    case DM_GETDEFID:
        return info && !info->ended ? get_default_id(hwnd, *info) : 0;
    case DM_SETDEFID:
        if (info) {
            // The id must be stored first, because update_default_look reads it. A focused push
            // button keeps the default look even so, until the focus leaves it.
            info->default_id = static_cast<WORD>(wparam);
            HWND focus = GetFocus();
            update_default_look(hwnd, focus && IsChild(hwnd, focus) ? focus : nullptr);
        }
        return TRUE;
    case WM_SETFONT:
        if (info)
            info->font = reinterpret_cast<HFONT>(wparam);
        return 0;
    case WM_GETFONT:
        return info ? reinterpret_cast<LRESULT>(info->font) : 0;
    case WM_INITDIALOG:
        return 0;
    case WM_NCDESTROY:
        // The dialog procedure has already seen this message. DefDlgProc still holds its own
        // shared_ptr, so info stays valid until it returns.
        detach_info(hwnd);
        return DefWindowProc(hwnd, message, wparam, lparam);
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

} // namespace

// Climbs from a window to the control it is part of. For an edit field inside a combo box, the
// first step finds the combo box as parent, the second finds the dialog, and the combo box is
// returned. The dialog itself, or a window reached through one without WS_CHILD, gives null.
HWND control_of(HWND dialog, HWND window) {
    for (HWND w = window; w && w != dialog; w = GetParent(w)) {
        HWND parent = GetParent(w);
        if (!(GetWindowLong(w, GWL_STYLE) & WS_CHILD))
            return nullptr;
        // Controls of a DS_CONTROL page count as the dialog's own.
        if (parent == dialog || (GetWindowLong(parent, GWL_EXSTYLE) & WS_EX_CONTROLPARENT))
            return IsChild(dialog, w) ? w : nullptr;
    }
    return nullptr;
}

void update_default_look(HWND dialog, HWND focus) {
    std::shared_ptr<DialogInfo> info = info_of(dialog);
    if (!info)
        return;
    // A focused push button wins over the recorded default. With OK as default, moving the focus
    // to another push button takes the look from OK, and moving on to an edit field gives it back.
    HWND want = focus && is_push_button(focus) ? focus : GetDlgItem(dialog, info->default_id);
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!is_push_button(c))
            continue;
        bool is_default = (GetWindowLong(c, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        if (c == want && !is_default)
            SendMessage(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        else if (c != want && is_default)
            SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
}

void set_dialog_focus(HWND dialog, HWND control) {
    if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    // SetFocus runs the message handlers of both windows involved, and these may destroy the
    // control or the whole dialog.
    if (IsWindow(dialog) && IsWindow(control))
        update_default_look(dialog, control);
}

} // namespace olza::dialog

using namespace olza::dialog;

LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // The local shared_ptr keeps the dialog's data alive even if the dialog procedure destroys the
    // window during the call. WM_NCCREATE is where the data is first attached.
    std::shared_ptr<DialogInfo> info = message == WM_NCCREATE ? attach_info(hwnd) : info_of(hwnd);
    DLGPROC proc =
        info && info->has_slots ? reinterpret_cast<DLGPROC>(GetWindowLong(hwnd, DWL_DLGPROC)) : nullptr;
    if (proc) {
        INT_PTR handled = proc(hwnd, message, wparam, lparam);
        // Once the window is destroyed its DWL_MSGRESULT slot can no longer be read, nor may
        // default processing follow, so the procedure's own value is returned.
        if (!IsWindow(hwnd))
            return handled;
        if (handled)
            return returns_directly(message) ? handled : GetWindowLong(hwnd, DWL_MSGRESULT);
    }
    return default_processing(hwnd, info.get(), message, wparam, lparam);
}
