// Dialogs from templates: the window, its controls, WM_INITDIALOG.

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/core/utf.h"
#include "platform/kernel/debug.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog_internal.h"
#include "platform/user/user.h"

#include <algorithm>
#include <string>

namespace olza::dialog {
namespace {

// The length is tested first because comparing six characters alone would also accept longer names
// that begin with "Static".
bool is_static_class(std::u16string_view name) {
    return name.size() == 6 && _wcsnicmp(std::u16string(name).c_str(), u"Static", 6) == 0;
}

// Top-level dialogs are placed from the owner's client area (unless DS_ABSALIGN), centred in
// the work area with DS_CENTER, and kept inside the work area (above the instrument's strip):
// one larger than the work area starts at its top left, where its controls begin.
POINT place(const DialogTemplate& t, DWORD style, HWND parent, POINT at, SIZE size) {
    // A child dialog's position is already relative to its parent's client area, which is what
    // CreateWindowEx expects.
    if (style & WS_CHILD)
        return at;
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // In a work area 480 wide, a dialog 300 wide starts (480 - 300) / 2 = 90 from its left. A
    // dialog that is too large gets an offset of 0, not a negative one.
    if (style & DS_CENTER)
        return POINT{work.left + std::max<LONG>(0, work.right - work.left - size.cx) / 2,
                     work.top + std::max<LONG>(0, work.bottom - work.top - size.cy) / 2};
    if (parent && !(t.style & DS_ABSALIGN))
        ClientToScreen(parent, &at);
    // The upper bound is raised to the lower one when the dialog does not fit, since std::clamp
    // needs them in order. With a work area from 0 to 480, a width of 300 allows x from 0 to 180,
    // while a width of 500 gives max(0, -20) = 0 and so x = 0.
    at.x = std::clamp<LONG>(at.x, work.left, std::max<LONG>(work.left, work.right - size.cx));
    at.y = std::clamp<LONG>(at.y, work.top, std::max<LONG>(work.top, work.bottom - size.cy));
    return at;
}

std::u16string describe(const DialogControl& c) {
    std::u16string s = u"control ";
    s += from_utf8(std::to_string(c.id));
    s += u" of class \"";
    s += c.class_name;
    return s + u"\"";
}

// Makes one control; false when it could not be made (the last error says why).
bool make_control(HWND dialog, HINSTANCE instance, const DialogControl& c, DialogInfo& info) {
    // Both edges are converted, not a corner and a size, so controls that touch in dialog units
    // also touch in pixels.
    RECT r = map_dialog_rect(RECT{c.x, c.y, c.x + c.cx, c.y + c.cy}, info.units);
    std::u16string cls(c.class_name);
    std::u16string text(c.text.name);
    // name points into text, which has to live until CreateWindowEx returns. A numbered text on a
    // class other than static, or with id 0, becomes an empty one.
    LPCWSTR name = text.c_str();
    // A picture static names its icon or bitmap by number in place of the text.
    if (c.text.by_id())
        name = c.text.id && is_static_class(c.class_name) ? MAKEINTRESOURCE(c.text.id) : u"";
    HWND h = CreateWindowEx(c.exstyle | WS_EX_NOPARENTNOTIFY, cls.c_str(), name, c.style | WS_CHILD, r.left,
                            r.top, r.right - r.left, r.bottom - r.top, dialog,
                            reinterpret_cast<HMENU>(static_cast<uintptr_t>(c.id)), instance, nullptr);
    if (!h)
        return false;
    if (info.font)
        SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(info.font), FALSE);
    // The first control that reports itself as a default push button sets the id; later ones find
    // it taken. Controls are made in template order, so that order decides.
    if (info.default_id == 0 && (SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
        info.default_id = c.id;
    return true;
}

} // namespace

// Works out styles, size and position without making a window. The styles must be settled first,
// because the caption and borders they ask for decide how much the frame adds.
DialogFrame dialog_frame(const DialogTemplate& t, DialogBaseUnits units, HWND parent) {
    DialogFrame f{t.style, t.exstyle, {}};
    if (f.style & DS_MODALFRAME)
        f.ex_style |= WS_EX_DLGMODALFRAME;
    if (f.style & DS_CONTROL) {
        f.style &= ~(WS_CAPTION | WS_SYSMENU);
        f.ex_style |= WS_EX_CONTROLPARENT;
    }
    // The template gives the client size, and AdjustWindowRectEx moves the edges outwards, so the
    // left and top can turn negative. A result of {-3, -26, 203, 103} means a window of 206 by
    // 129.
    RECT frame = map_dialog_rect(RECT{0, 0, t.cx, t.cy}, units);
    AdjustWindowRectEx(&frame, f.style, FALSE, f.ex_style);
    const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    const RECT origin = map_dialog_rect(RECT{t.x, t.y, t.x, t.y}, units);
    const POINT at = place(t, f.style, parent, POINT{origin.left, origin.top}, size);
    f.rect = RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
    return f;
}

// Runs in a fixed order: font, base units, frame, window, dialog data, controls, WM_INITDIALOG,
// showing. Each step uses the ones before it. It returns null if the window or a required control
// fails, or if a handler destroys the dialog on the way.
HWND create_dialog(HINSTANCE instance, const DialogTemplate* t, HWND parent, DLGPROC proc, LPARAM param,
                   bool modal) {
    register_classes();
    if (!t) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    GdiObject<HFONT> font = make_dialog_font(*t);
    DialogBaseUnits units = font_base_units(font.get());
    const DialogFrame f = dialog_frame(*t, units, parent);
    const DWORD style = f.style;
    const DWORD ex = f.ex_style;
    const POINT at{f.rect.left, f.rect.top};
    const SIZE size{f.rect.right - f.rect.left, f.rect.bottom - f.rect.top};

    // cls holds the characters that class_name may point to, so it has to outlive CreateWindowEx.
    // A template without a class uses WC_DIALOG, a numbered class goes in as a resource id.
    std::u16string cls = t->window_class.by_id() ? std::u16string() : std::u16string(t->window_class.name);
    LPCWSTR class_name = WC_DIALOG;
    if (!t->window_class.empty())
        class_name = t->window_class.by_id() ? MAKEINTRESOURCE(t->window_class.id) : cls.c_str();
    std::u16string caption(t->caption);
    // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and
    // WM_INITDIALOG has filled them.
    HWND hwnd = CreateWindowEx(ex, class_name, caption.c_str(), style & ~WS_VISIBLE, at.x, at.y, size.cx,
                               size.cy, parent, nullptr, instance, reinterpret_cast<LPVOID>(param));
    if (!hwnd)
        return nullptr;
    std::shared_ptr<DialogInfo> info = attach_info(hwnd);
    // own_font keeps the font alive along with the dialog's data, while font is the one in use,
    // which a later WM_SETFONT can replace without touching own_font.
    info->own_font = std::move(font);
    info->font = info->own_font.get();
    info->units = units;
    info->modal = modal;
    // The procedure is stored after CreateWindowEx has returned, so it does not see the messages
    // of the window's creation.
    if (info->has_slots)
        SetWindowLong(hwnd, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (info->font)
        SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(info->font), FALSE);

    for (const DialogControl& c : t->controls()) {
        if (make_control(hwnd, instance, c, *info) || (t->style & DS_NOFAILCREATE))
            continue;
        // The error is read before the debug output and DestroyWindow, either of which could
        // change it, and set again for the caller afterwards.
        DWORD error = GetLastError();
        std::u16string caption_text(t->caption);
        debug_output(u"dialog \"" + caption_text + u"\": " + describe(c) + u" could not be made\n");
        DestroyWindow(hwnd);
        SetLastError(error);
        return nullptr;
    }

    HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    LRESULT wants_focus = SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    // The dialog procedure may destroy the dialog while handling WM_INITDIALOG; nothing below may
    // then use the handle.
    if (!IsWindow(hwnd))
        return nullptr;
    // When the procedure answers 0, saved_focus is left alone, so a focus it chose itself is not
    // overruled here.
    if (wants_focus && first) {
        // The focus is given when the dialog is shown and activated (DefDlgProc restores it).
        if (SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            SendMessage(first, EM_SETSEL, 0, -1);
        info->saved_focus = first;
    }
    // A modal dialog is not shown here, nor is one that EndDialog already ended during
    // WM_INITDIALOG.
    if (!modal && (t->style & WS_VISIBLE) && !info->ended) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
        // A child dialog is never activated: its first control takes the focus now.
        if (IsWindow(hwnd) && (style & WS_CHILD) && wants_focus && first && IsWindowVisible(hwnd))
            set_dialog_focus(hwnd, first);
    }
    // Showing the dialog and moving the focus run handlers too, so the window is tested once more
    // and the caller does not get a dead handle.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

} // namespace olza::dialog

using namespace olza;

HWND CreateDialogParam(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    const DialogTemplate* t = find_dialog_template(instance, name);
    // Returning here keeps the lookup's error; create_dialog would replace it with
    // ERROR_INVALID_PARAMETER for a null template.
    if (!t)
        return nullptr;
    return dialog::create_dialog(instance, t, parent, proc, param, false);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialog, HWND parent, DLGPROC proc,
                               LPARAM param) {
    // A null template is left to create_dialog, which fails with ERROR_INVALID_PARAMETER.
    return dialog::create_dialog(instance, dialog, parent, proc, param, false);
}
