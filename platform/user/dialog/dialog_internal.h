#pragma once
// Private to the dialog manager: what it keeps for each dialog, and the steps its calls share.

#include "platform/gdi/gdi_raii.h"
#include "platform/user/dialog/dialog.h"

#include <atomic>
#include <memory>

namespace olza::dialog {

struct DialogInfo {
    GdiObject<HFONT> own_font; // the template's font, made for this dialog
    HFONT font = nullptr;      // what WM_GETFONT answers
    DialogBaseUnits units;
    bool has_slots = false; // the class has DLGWINDOWEXTRA bytes (DWL_*)
    HWND saved_focus = nullptr;
    WORD default_id = 0;
    bool modal = false;
    INT_PTR result = 0;             // written before `ended`
    std::atomic<bool> ended{false}; // EndDialog was called
};

// The dialog's record, made when its window is made (WM_NCCREATE in DefDlgProc) and dropped at
// WM_NCDESTROY; NULL for a window that is not a dialog.
std::shared_ptr<DialogInfo> info_of(HWND dialog);
// Made on first use; it also finds out whether the window has the DWL_ slots.
std::shared_ptr<DialogInfo> attach_info(HWND dialog);
void detach_info(HWND dialog);

// The dialog class and the standard controls, registered once.
void register_classes();

// The window a template is made as: its styles, and its rectangle (in the parent's client
// coordinates for a child; on the screen for a top-level dialog, which is kept inside the work area).
struct DialogFrame {
    DWORD style = 0;
    DWORD ex_style = 0;
    RECT rect{};
};
DialogFrame dialog_frame(const DialogTemplate& dialog, DialogBaseUnits units, HWND parent);

HWND create_dialog(HINSTANCE instance, const DialogTemplate* dialog, HWND parent, DLGPROC proc, LPARAM param,
                   bool modal);
GdiObject<HFONT> make_dialog_font(const DialogTemplate& dialog);

// The dialog's child that is `window` or holds it (the edit field of a combo box belongs to
// the combo box); NULL when `window` is outside the dialog.
HWND control_of(HWND dialog, HWND window);
// Moves the focus as the dialog manager does: an edit field's text is selected first, and the
// focused push button shows as the default one.
void set_dialog_focus(HWND dialog, HWND control);
// The default-button look follows the focus: a focused push button, else the default button.
void update_default_look(HWND dialog, HWND focus);

} // namespace olza::dialog
