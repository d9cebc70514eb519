#pragma once
// The dialog manager: dialogs made from templates (platform/user/dlgtemplate.h), modal and
// modeless, their default procedure, and keyboard navigation among their controls.
//
// Creation (CreateDialog*, DialogBox*): the dialog font is the template's FONT (points at the
// screen's LOGPIXELSY), else the system font; its base units (GetDialogBaseUnits rule: the
// average width of "A".."Z" "a".."z" rounded, and the character height) turn dialog units into
// pixels, each edge rounded on its own (olza::map_dialog_rect). The template's x, y is the
// window's corner, relative to the owner's client area unless DS_ABSALIGN (DS_CENTER centres it
// in the work area), and cx, cy its client size. The dialog window is made hidden; each control
// follows in template order with WS_CHILD and WS_EX_NOPARENTNOTIFY, the dialog font
// (WM_SETFONT) and its id; a control that cannot be made (an unknown class) fails the whole
// dialog with that error, unless DS_NOFAILCREATE. Then WM_INITDIALOG(first tab stop, param):
// TRUE gives that control the focus (an edit field with its text selected). A modeless dialog
// whose template has WS_VISIBLE is shown last.
//
// The dialog procedure (DLGPROC) sees every message except WM_NCCREATE and WM_CREATE. It returns
// TRUE for a message it handled, with the message's result in DWL_MSGRESULT (the return value
// itself for WM_INITDIALOG, WM_CTLCOLOR*, WM_COMPAREITEM, WM_VKEYTOITEM, WM_CHARTOITEM and
// WM_QUERYDRAGICON), or FALSE to leave it to DefDlgProc.
//
// DefDlgProc: the background is the brush answered to WM_CTLCOLORDLG; losing the activation
// (WA_INACTIVE) or being hidden saves the focused control, gaining it back (or WM_SETFOCUS)
// gives the focus back to it, or to the first tab stop; WM_CLOSE (the caption's close button)
// posts WM_COMMAND(IDCANCEL) unless the IDCANCEL control is disabled; the caption's OK button
// sends WM_COMMAND(IDOK) with lParam 0; DM_GETDEFID / DM_SETDEFID keep the default button,
// which is the first BS_DEFPUSHBUTTON at first; WM_NEXTDLGCTL moves the focus (wParam 0 next, 1
// previous; lParam TRUE: wParam is the control), selecting an edit field's text, and the focused
// push button shows as the default one while it has the focus.
//
// IsDialogMessage belongs in every message loop that shows a modeless dialog, before
// TranslateMessage and DispatchMessage: for a message of the dialog or its controls it
// translates and dispatches it itself and returns TRUE, after asking the focused control with
// WM_GETDLGCODE which keys it wants: Tab and Shift+Tab go to the next and previous tab stop,
// arrows to the next and previous control of the group (an auto radio button is also clicked),
// Enter clicks the focused push button or else the default button (WM_COMMAND(id, BN_CLICKED)
// to the dialog; IDOK when there is none), and Esc sends WM_COMMAND(IDCANCEL).
//
// Modal dialogs (DialogBox*) run a nested message loop that serves everything (timers, messages
// sent from other threads, painting) until EndDialog. The owner (the top-level window of
// `parent`) is disabled while the dialog is shown and enabled again before the dialog is
// destroyed, so the activation and the focus go back to it.

#include "platform/user/dlglayout.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using LPCDLGTEMPLATE = const olza::DialogTemplate*;

// The class of dialogs made from templates without their own CLASS.
#define WC_DIALOG u"#32770"

// The dialog's window-extra slots (a class of dialogs registers cbWndExtra = DLGWINDOWEXTRA and
// DefDlgProc as its procedure). Each offset is a pointer-sized slot.
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8
#define DWLP_MSGRESULT DWL_MSGRESULT
#define DWLP_DLGPROC DWL_DLGPROC
#define DWLP_USER DWL_USER
#define DLGWINDOWEXTRA 12

// NULL (-1 for the modal calls) with the resource lookup's error when the module has no such
// template (ERROR_RESOURCE_NAME_NOT_FOUND for an unknown id), or with the error of the window
// that could not be made.
HWND CreateDialogParam(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialog, HWND parent, DLGPROC proc,
                               LPARAM param);
inline HWND CreateDialog(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc) {
    return CreateDialogParam(instance, name, parent, proc, 0);
}
inline HWND CreateDialogIndirect(HINSTANCE instance, LPCDLGTEMPLATE dialog, HWND parent, DLGPROC proc) {
    return CreateDialogIndirectParam(instance, dialog, parent, proc, 0);
}
// Returns what EndDialog was given; -1 when the dialog could not be made; IDCANCEL when the
// loop met WM_QUIT (which is posted again for the outer loop) or the dialog was destroyed
// without EndDialog.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialog, HWND parent, DLGPROC proc,
                               LPARAM param);
inline INT_PTR DialogBox(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc) {
    return DialogBoxParam(instance, name, parent, proc, 0);
}
inline INT_PTR DialogBoxIndirect(HINSTANCE instance, LPCDLGTEMPLATE dialog, HWND parent, DLGPROC proc) {
    return DialogBoxIndirectParam(instance, dialog, parent, proc, 0);
}
// Ends a modal dialog's loop with `result` (also from its WM_INITDIALOG); hides a modeless one.
// FALSE with ERROR_INVALID_WINDOW_HANDLE for a window that is not a dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
BOOL IsDialogMessage(HWND dialog, LPMSG msg);

// The next (or previous) visible, enabled WS_TABSTOP control after `control`, wrapping round;
// NULL `control` starts at the beginning (the end). Controls of a child with WS_EX_CONTROLPARENT
// (a DS_CONTROL page) count as the dialog's own. `control` itself when there is no other.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The same within the group of `control` (from a WS_GROUP control to the next one), skipping
// static controls.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// The control calls fail with ERROR_CONTROL_ID_NOT_FOUND when the dialog has no such control.
BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int max_count);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
// *translated is FALSE (and the result 0) for a text that is not a number or is out of range.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `check` and unchecks the other radio buttons with ids first .. last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam);

// Dialog units of the dialog's font to pixels.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The system font's base units: MAKELONG(x, y).
LONG GetDialogBaseUnits();

namespace olza {
// The base units a dialog made from this template gets (its FONT, else the system font).
DialogBaseUnits dialog_base_units(const DialogTemplate& dialog);
// The base units of a font (NULL: the system font).
DialogBaseUnits font_base_units(HFONT font);
} // namespace olza
