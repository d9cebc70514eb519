// The "Edit" control: its window procedure, typing, keys and the stylus.

#include "platform/user/controls/edit.h"

#include "platform/core/constants.h"
#include "platform/core/text.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/edit_view.h"
#include "platform/user/controls/registration.h"

#include <algorithm>

namespace olza::controls {
namespace {

using Slot = StateSlot<Edit>;

// The limit stored when EM_LIMITTEXT asks for zero, which means no limit of the caller's own.
constexpr size_t kNoLimit = 0x7FFFFFFE;

// The high bit of GetKeyState says the key is down; the low bit is only its toggle state.
bool shift_down() {
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

bool ctrl_down() {
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

// After the text changed: the stored window text follows, the view scrolls to the caret, and
// the parent hears EN_UPDATE before the field redraws and EN_CHANGE after.
void changed(HWND hwnd, Edit& e) {
    store_window_text(hwnd, e.text.text());
    invalidate_layout(e);
    scroll_to_caret(hwnd, e);
    notify_parent(hwnd, EN_UPDATE);
    // The EN_UPDATE handler may have destroyed the window. The state itself is still valid here,
    // because edit_proc holds a shared pointer to it for the whole message.
    if (!IsWindow(hwnd))
        return;
    redraw(hwnd);
    notify_parent(hwnd, EN_CHANGE);
}

// For caret and selection moves that leave the text alone: no notification is sent and the layout
// stays valid.
void moved(HWND hwnd, Edit& e) {
    scroll_to_caret(hwnd, e);
    redraw(hwnd);
}

// A single-line field without ES_AUTOHSCROLL takes only what fits its width.
bool fits(HWND hwnd, Edit& e, std::u16string_view s) {
    DWORD style = style_of(hwnd);
    if (multi_line(style) || (style & ES_AUTOHSCROLL))
        return true;
    // The replacement is tried on a copy, so the width of the selected text that would go away is
    // not counted against the new text. In a rectangle 100 pixels wide the result may take up to
    // 99.
    std::u16string after = e.text.text();
    after.replace(e.text.start(), e.text.end() - e.text.start(), s);
    RECT f = format_rect(hwnd);
    return shown_width(hwnd, e, after) <= f.right - f.left - 1;
}

// Replaces the selection; false when nothing could go in.
bool insert(HWND hwnd, Edit& e, std::u16string_view s) {
    if (!fits(hwnd, e, s)) {
        notify_parent(hwnd, EN_MAXTEXT);
        return false;
    }
    EditText::Insert result = e.text.replace(s);
    // EN_MAXTEXT goes out for any result but done, yet only a refusal stops here: if part of the
    // text went in, the field still has to run changed(). The window is checked again because the
    // parent may have destroyed it while handling EN_MAXTEXT.
    if (result != EditText::Insert::done)
        notify_parent(hwnd, EN_MAXTEXT);
    if (result == EditText::Insert::refused || !IsWindow(hwnd))
        return false;
    changed(hwnd, e);
    return true;
}

void type_char(HWND hwnd, Edit& e, char16_t c) {
    DWORD style = style_of(hwnd);
    if (style & ES_READONLY)
        return;
    // Backspace is handled before the control characters are dropped below. erase() tells whether
    // anything went away, so a Backspace that removes nothing sends no notifications.
    if (c == 8) {
        if (e.text.erase(false))
            changed(hwnd, e);
        return;
    }
    std::u16string s(1, c);
    if (c == u'\r') {
        if (!multi_line(style))
            return;
        // Enter is stored as two characters, a CR LF pair.
        s = u"\r\n";
    } else if (c == u'\t') {
        if (!multi_line(style))
            return;
    } else if (c < 0x20 || c == 0x7F) {
        return;
    } else if ((style & ES_NUMBER) && !(c >= u'0' && c <= u'9')) {
        // Enter and Tab were sorted out above, so in a multi-line ES_NUMBER field they still go
        // in; other characters that are not digits only beep.
        MessageBeep(MB_OK);
        return;
    }
    if (style & ES_UPPERCASE)
        s[0] = towupper(s[0]);
    else if (style & ES_LOWERCASE)
        s[0] = towlower(s[0]);
    insert(hwnd, e, s);
}

size_t line_start(Edit& e, size_t line) {
    return e.lines[line].start;
}

void key_down(HWND hwnd, Edit& e, WPARAM vk, LPARAM lparam) {
    DWORD style = style_of(hwnd);
    // The edit part of a combo box leaves the list keys to the combo box.
    if (style & ES_COMBOBOX) {
        HWND combo = GetParent(hwnd);
        bool dropped = SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
        // Up, Down and F4 go to the combo box whether or not its list is open, while Enter and Esc
        // go there only when it is open. Returning afterwards keeps the same key from also moving
        // the caret here.
        if (vk == VK_UP || vk == VK_DOWN || vk == VK_F4 ||
            (dropped && (vk == VK_RETURN || vk == VK_ESCAPE))) {
            SendMessage(combo, WM_KEYDOWN, vk, lparam);
            return;
        }
    }
    // The cases below index e.lines, so the layout has to be current first.
    layout(hwnd, e);
    size_t caret = e.text.caret();
    size_t to = caret;
    bool vertical = false;
    switch (vk) {
    case VK_LEFT:
        // Without Shift, an arrow key first collapses a selection to its edge instead of stepping.
        // With 2 to 5 selected, Left goes to 2 and Right to 5; with Shift the caret moves one step
        // and the anchor stays.
        to = e.text.has_selection() && !shift_down() ? e.text.start() : e.text.previous(caret);
        break;
    case VK_RIGHT:
        to = e.text.has_selection() && !shift_down() ? e.text.end() : e.text.next(caret);
        break;
    case VK_HOME:
        to = ctrl_down() ? 0 : line_start(e, line_of(hwnd, e, caret));
        break;
    case VK_END:
        to = ctrl_down() ? e.text.size() : e.lines[line_of(hwnd, e, caret)].end;
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        if (!multi_line(style))
            return;
        size_t line = line_of(hwnd, e, caret);
        size_t step = (vk == VK_PRIOR || vk == VK_NEXT) ? visible_lines(hwnd, e) : 1;
        bool up = vk == VK_UP || vk == VK_PRIOR;
        size_t target = up ? (line > step ? line - step : 0) : std::min(line + step, e.lines.size() - 1);
        POINT at = position_of(hwnd, e, caret);
        // The x position is taken once at the start of a run of vertical moves and kept, so that
        // crossing a short line does not lose the column. Any negative value means none is
        // remembered.
        if (e.wanted_x < 0)
            e.wanted_x = at.x;
        POINT aim{e.wanted_x, position_of(hwnd, e, line_start(e, target)).y};
        to = position_at(hwnd, e, aim);
        vertical = true;
        break;
    }
    case VK_DELETE:
        if (!(style & ES_READONLY) && e.text.erase(true))
            changed(hwnd, e);
        // Returning here skips the selection below, which would use a caret position read before
        // the text was erased.
        return;
    default:
        return;
    }
    if (!vertical)
        e.wanted_x = -1;
    // With Shift the anchor stays and the selection stretches to the new position; otherwise both
    // ends land there and nothing is selected.
    e.text.select(shift_down() ? e.text.anchor() : to, to);
    moved(hwnd, e);
}

// The caret goes to the tap first and the focus comes after it, so that what the field's own
// focus handler does (a number field selects its whole text to be typed over) has the last word.
void stylus_down(HWND hwnd, Edit& e, LPARAM lparam, bool double_tap) {
    size_t pos = position_at(hwnd, e, point_of(lparam));
    if (double_tap) {
        size_t from = pos;
        size_t to = pos;
        e.text.word_at(pos, from, to);
        e.text.select(from, to);
    } else {
        // A single tap begins a drag: the capture keeps WM_MOUSEMOVE coming when the stylus leaves
        // the field, and the moves stretch the selection from this anchor. A double tap selects a
        // word and starts no drag.
        e.text.select(shift_down() ? e.text.anchor() : pos, pos);
        e.tracking = true;
        SetCapture(hwnd);
    }
    e.wanted_x = -1;
    moved(hwnd, e);
    if (!e.focused)
        SetFocus(hwnd);
    // A handler of the old focus may have run a modal loop that took the stylus release.
    if (IsWindow(hwnd) && e.tracking && !(GetKeyState(VK_LBUTTON) & 0x8000)) {
        e.tracking = false;
        if (GetCapture() == hwnd)
            ReleaseCapture();
    }
}

void set_text(HWND hwnd, Edit& e, LPCWSTR text) {
    // A null pointer empties the field. Both scroll positions go back to the start, since the old
    // ones belong to the replaced text.
    e.text.set_text(text ? std::u16string_view(text) : std::u16string_view());
    e.scroll_x = 0;
    e.first_line = 0;
    store_window_text(hwnd, e.text.text());
    invalidate_layout(e);
    // Setting the text of a multi-line field sends neither EN_UPDATE nor EN_CHANGE; a single-line
    // field sends both, with the redraw between them.
    if (multi_line(style_of(hwnd))) {
        redraw(hwnd);
        return;
    }
    notify_parent(hwnd, EN_UPDATE);
    if (!IsWindow(hwnd))
        return;
    redraw(hwnd);
    notify_parent(hwnd, EN_CHANGE);
}

LRESULT get_sel(const Edit& e, WPARAM wparam, LPARAM lparam) {
    auto start = static_cast<DWORD>(e.text.start());
    auto end = static_cast<DWORD>(e.text.end());
    if (wparam)
        *reinterpret_cast<DWORD*>(wparam) = start;
    if (lparam)
        *reinterpret_cast<DWORD*>(lparam) = end;
    // The return value has 16 bits for each end, so larger positions answer -1, although the
    // pointers have already received the full values. A selection from 2 to 5 returns 0x00050002.
    if (start > 0xFFFF || end > 0xFFFF)
        return -1;
    return MAKELRESULT(start, end);
}

void set_sel(HWND hwnd, Edit& e, WPARAM wparam, LPARAM lparam) {
    auto start = static_cast<intptr_t>(wparam);
    auto end = static_cast<intptr_t>(lparam);
    size_t size = e.text.size();
    // A start of -1 drops the selection and leaves the caret where it is. Otherwise a negative
    // value stands for the end of the text and larger ones are cut to it, so 0 and -1 select
    // everything.
    if (start == -1) {
        e.text.select(e.text.caret(), e.text.caret());
    } else {
        auto clamp = [&](intptr_t v) { return v < 0 ? size : std::min(static_cast<size_t>(v), size); };
        e.text.select(clamp(start), clamp(end));
    }
    e.wanted_x = -1;
    if (!multi_line(style_of(hwnd)))
        scroll_to_caret(hwnd, e);
    redraw(hwnd);
}

LRESULT line_index(HWND hwnd, Edit& e, WPARAM wparam) {
    layout(hwnd, e);
    auto line = static_cast<intptr_t>(wparam);
    // Line -1 asks for the line holding the caret. A line outside the layout answers -1.
    if (line == -1)
        line = static_cast<intptr_t>(line_of(hwnd, e, e.text.caret()));
    if (line < 0 || static_cast<size_t>(line) >= e.lines.size())
        return -1;
    return static_cast<LRESULT>(e.lines[static_cast<size_t>(line)].start);
}

LRESULT get_line(HWND hwnd, Edit& e, WPARAM wparam, LPARAM lparam) {
    layout(hwnd, e);
    auto* buffer = reinterpret_cast<char16_t*>(lparam);
    if (!buffer || wparam >= e.lines.size())
        return 0;
    // The caller passes the buffer's capacity in its first character, which must be read before
    // the copy overwrites it. With room for 4 and a line of 10, 4 characters are copied and 4 is
    // returned; no terminator is written.
    size_t room = buffer[0];
    const Edit::Line& l = e.lines[wparam];
    size_t n = std::min(room, l.end - l.start);
    std::copy_n(e.text.text().data() + l.start, n, buffer);
    return static_cast<LRESULT>(n);
}

LRESULT dialog_code(HWND hwnd, LPARAM lparam) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    const auto* msg = reinterpret_cast<const MSG*>(lparam);
    if (!msg || msg->message != WM_KEYDOWN)
        return code;
    DWORD style = style_of(hwnd);
    // Enter is claimed only by a multi-line field with ES_WANTRETURN; otherwise the dialog manager
    // may use it for the default button.
    if (msg->wParam == VK_RETURN && multi_line(style) && (style & ES_WANTRETURN))
        code |= DLGC_WANTMESSAGE;
    // While the list is open, Enter and Esc must reach key_down, which hands them to the combo
    // box; otherwise the dialog would act on them.
    if ((style & ES_COMBOBOX) && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) &&
        SendMessage(GetParent(hwnd), CB_GETDROPPEDSTATE, 0, 0))
        code |= DLGC_WANTMESSAGE;
    return code;
}

LRESULT edit_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // This shared pointer keeps the state alive until the message is done, even when a notified
    // parent destroys the window meanwhile.
    std::shared_ptr<Edit> e = Slot::for_message(hwnd, message);
    if (!e)
        return DefWindowProc(hwnd, message, wparam, lparam);
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lparam);
        // The initial text goes straight into the state, so creation sends no change
        // notifications.
        e->text.set_text(cs->lpszName ? std::u16string_view(cs->lpszName) : std::u16string_view());
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
    case WM_NCDESTROY:
        Slot::destroy(hwnd);
        return DefWindowProc(hwnd, message, wparam, lparam);
    case WM_GETDLGCODE:
        return dialog_code(hwnd, lparam);
    case WM_ERASEBKGND:
        // Answering nonzero suppresses the default erase; WM_PAINT does the drawing.
        return 1;
    case WM_PAINT:
        paint_edit(hwnd, *e);
        return 0;
    case WM_SIZE:
    case WM_STYLECHANGED:
        invalidate_layout(*e);
        redraw(hwnd);
        return DefWindowProc(hwnd, message, wparam, lparam);
    case WM_CHAR:
        type_char(hwnd, *e, static_cast<char16_t>(wparam));
        return 0;
    case WM_KEYDOWN:
        key_down(hwnd, *e, wparam, lparam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        stylus_down(hwnd, *e, lparam, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        if (e->tracking) {
            size_t pos = position_at(hwnd, *e, point_of(lparam));
            if (pos != e->text.caret()) {
                e->text.select(e->text.anchor(), pos);
                moved(hwnd, *e);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (e->tracking) {
            // The flag is cleared before the release, because ReleaseCapture itself sends
            // WM_CAPTURECHANGED back to this procedure.
            e->tracking = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        e->tracking = false;
        return 0;
    case WM_SETFOCUS:
        e->focused = true;
        moved(hwnd, *e);
        notify_parent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        e->focused = false;
        if (e->tracking) {
            e->tracking = false;
            ReleaseCapture();
        }
        redraw(hwnd);
        notify_parent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        redraw(hwnd);
        return 0;
    case WM_SETFONT:
        e->font = reinterpret_cast<HFONT>(wparam);
        // The measuring DC and the cached widths belong to the old font, so both go before the
        // next layout.
        e->measure.reset();
        e->widths.clear();
        invalidate_layout(*e);
        if (lparam)
            redraw(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(e->font);
    case WM_SETTEXT:
        set_text(hwnd, *e, reinterpret_cast<LPCWSTR>(lparam));
        return TRUE;
    case WM_CLEAR:
        // The selection test is needed because erase(false) is also what Backspace uses, and
        // WM_CLEAR must not act as one.
        if (!(style_of(hwnd) & ES_READONLY) && e->text.has_selection() && e->text.erase(false))
            changed(hwnd, *e);
        return 0;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        if (!e->text.undo())
            return FALSE;
        changed(hwnd, *e);
        return TRUE;
    case EM_CANUNDO:
        return e->text.can_undo();
    case EM_EMPTYUNDOBUFFER:
        e->text.forget_undo();
        return 0;
    case EM_GETSEL:
        return get_sel(*e, wparam, lparam);
    case EM_SETSEL:
        set_sel(hwnd, *e, wparam, lparam);
        return 0;
    case EM_REPLACESEL: {
        auto* text = reinterpret_cast<LPCWSTR>(lparam);
        insert(hwnd, *e, text ? std::u16string_view(text) : std::u16string_view());
        // A zero wparam means the replacement cannot be undone, so the undo record is dropped once
        // the text is in.
        if (!wparam && IsWindow(hwnd))
            e->text.forget_undo();
        return 0;
    }
    case EM_LIMITTEXT:
        e->text.set_limit(wparam ? static_cast<size_t>(wparam) : kNoLimit);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(e->text.limit());
    case EM_SCROLLCARET:
        moved(hwnd, *e);
        return TRUE;
    case EM_SETREADONLY: {
        DWORD style = style_of(hwnd);
        DWORD changed_style = wparam ? (style | ES_READONLY) : (style & ~ES_READONLY);
        if (changed_style != style)
            SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(changed_style));
        redraw(hwnd);
        return TRUE;
    }
    case EM_GETMODIFY:
        return e->text.modified();
    case EM_SETMODIFY:
        e->text.set_modified(wparam != 0);
        return 0;
    case EM_GETLINECOUNT:
        layout(hwnd, *e);
        return static_cast<LRESULT>(e->lines.size());
    case EM_LINEINDEX:
        return line_index(hwnd, *e, wparam);
    case EM_LINEFROMCHAR: {
        auto pos = static_cast<intptr_t>(wparam);
        size_t at = pos < 0 ? e->text.caret() : static_cast<size_t>(pos);
        return static_cast<LRESULT>(line_of(hwnd, *e, at));
    }
    case EM_LINELENGTH: {
        auto pos = static_cast<intptr_t>(wparam);
        size_t at = pos < 0 ? e->text.caret() : static_cast<size_t>(pos);
        const Edit::Line& l = e->lines[line_of(hwnd, *e, at)];
        return static_cast<LRESULT>(l.end - l.start);
    }
    case EM_GETLINE:
        return get_line(hwnd, *e, wparam, lparam);
    case EM_GETFIRSTVISIBLELINE:
        return multi_line(style_of(hwnd)) ? static_cast<LRESULT>(e->first_line) : 0;
    case EM_LINESCROLL:
        if (multi_line(style_of(hwnd))) {
            layout(hwnd, *e);
            auto lines = static_cast<intptr_t>(lparam);
            intptr_t to = static_cast<intptr_t>(e->first_line) + lines;
            e->first_line =
                static_cast<size_t>(std::clamp<intptr_t>(to, 0, static_cast<intptr_t>(e->lines.size()) - 1));
            redraw(hwnd);
            return TRUE;
        }
        return FALSE;
    case EM_SETPASSWORDCHAR: {
        DWORD style = style_of(hwnd);
        DWORD changed_style = wparam ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD);
        // A zero character removes only the style and leaves the stored character alone;
        // EM_GETPASSWORDCHAR checks the style and so answers 0.
        if (wparam)
            e->password = static_cast<char16_t>(wparam);
        if (changed_style != style)
            SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(changed_style));
        invalidate_layout(*e);
        redraw(hwnd);
        return 0;
    }
    case EM_GETPASSWORDCHAR:
        return (style_of(hwnd) & ES_PASSWORD) ? e->password : 0;
    case EM_GETRECT:
        if (lparam)
            *reinterpret_cast<RECT*>(lparam) = format_rect(hwnd);
        return 0;
    case EM_POSFROMCHAR: {
        // A position equal to the text's size is accepted: it is the place after the last
        // character.
        if (wparam > e->text.size())
            return -1;
        POINT p = position_of(hwnd, *e, static_cast<size_t>(wparam));
        return MAKELRESULT(p.x, p.y);
    }
    case EM_CHARFROMPOS: {
        POINT p = point_of(lparam);
        size_t pos = position_at(hwnd, *e, p);
        return MAKELRESULT(pos, line_of(hwnd, *e, pos));
    }
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

} // namespace

// Gives access to the window procedure, which is otherwise local to this source.
WNDPROC edit_procedure() {
    return edit_proc;
}

} // namespace olza::controls
