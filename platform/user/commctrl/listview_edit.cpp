// Editing an item's label in an "Edit" child laid over it.

#include "platform/user/commctrl/listview_internal.h"

#include "platform/user/controls/edit.h"

#include <algorithm>
#include <vector>

namespace olza::commctrl::lv {
namespace {

constexpr int kMinEditChars = 4;

WNDPROC edit_class_procedure() {
    WNDCLASS wc{};
    return GetClassInfo(nullptr, WC_EDIT, &wc) ? wc.lpfnWndProc : nullptr;
}

void finish(HWND edit, bool commit) {
    HWND list = GetParent(edit);
    auto state = list ? Slot::get(list) : nullptr;
    if (state && state->edit == edit)
        end_edit(list, *state, commit);
}

// The edit box's own procedure in front of the class's: Enter keeps the text, Esc drops it, and
// losing the focus keeps it. It wants every key, so a dialog's Enter and Esc reach it.
LRESULT edit_procedure(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) {
    WNDPROC base = edit_class_procedure();
    if (!base)
        return DefWindowProc(edit, message, wparam, lparam);
    switch (message) {
    case WM_GETDLGCODE:
        return CallWindowProc(base, edit, message, wparam, lparam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wparam == VK_RETURN || wparam == VK_ESCAPE) {
            finish(edit, wparam == VK_RETURN);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wparam == u'\r' || wparam == 0x1B)
            return 0;
        break;
    case WM_KILLFOCUS: {
        LRESULT r = CallWindowProc(base, edit, message, wparam, lparam);
        finish(edit, true);
        return r;
    }
    default:
        break;
    }
    return CallWindowProc(base, edit, message, wparam, lparam);
}

LRESULT guarded_edit_procedure(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) {
    try {
        return edit_procedure(edit, message, wparam, lparam);
    } catch (...) {
        return 0;
    }
}

std::vector<char16_t> terminated(const std::u16string& text) {
    std::vector<char16_t> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

} // namespace

HWND edit_label(HWND hwnd, ListView& l, int index) {
    if (index == -1) {
        end_edit(hwnd, l, false);
        return nullptr;
    }
    if (!valid(l, index) || !edit_class_procedure())
        return nullptr;
    if (l.edit)
        end_edit(hwnd, l, true);
    if (!IsWindow(hwnd) || !valid(l, index))
        return nullptr;
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    ensure_visible(hwnd, l, index, false);
    Layout lay = layout(hwnd, l);
    RECT box = item_rects(lay, l, index).label;
    box.right = std::max<int>(box.right, box.left + kMinEditChars * l.char_w + 2 * kTextPad);
    std::u16string text = item_text(hwnd, l, index, 0);
    if (!valid(l, index))
        return nullptr;
    HWND edit =
        CreateWindowEx(0, WC_EDIT, text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_LEFT, box.left,
                       box.top, box.right - box.left, box.bottom - box.top, hwnd, nullptr, nullptr, nullptr);
    if (!edit)
        return nullptr;
    SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(l.font), FALSE);
    SetWindowLong(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&guarded_edit_procedure));
    l.edit = edit;
    l.edit_item = index;
    // The box exists while the parent is asked, so it can limit the text (LVM_GETEDITCONTROL).
    std::vector<char16_t> shown = terminated(text);
    LPARAM param = owner_data(hwnd) ? 0 : l.items[static_cast<size_t>(index)].param;
    bool refused = notify_label(hwnd, LVN_BEGINLABELEDIT, index, shown.data(), param) != 0;
    if (refused || !IsWindow(hwnd) || l.edit != edit) {
        if (IsWindow(hwnd) && l.edit == edit) {
            l.edit = nullptr;
            l.edit_item = -1;
        }
        if (IsWindow(edit))
            DestroyWindow(edit);
        return nullptr;
    }
    SendMessage(edit, EM_SETSEL, 0, -1);
    ShowWindow(edit, SW_SHOW);
    SetFocus(edit);
    return edit;
}

void end_edit(HWND hwnd, ListView& l, bool commit) {
    HWND edit = l.edit;
    int index = l.edit_item;
    if (!edit)
        return;
    // Let go first: the parent may show a message box (the edit box loses the focus) or start
    // a new edit from LVN_ENDLABELEDIT.
    l.edit = nullptr;
    l.edit_item = -1;
    std::vector<char16_t> text;
    if (commit && IsWindow(edit)) {
        int n = GetWindowTextLength(edit);
        text.assign(static_cast<size_t>(std::max(0, n)) + 1, 0);
        GetWindowText(edit, text.data(), static_cast<int>(text.size()));
    }
    LRESULT answer = 0;
    if (valid(l, index)) {
        LPARAM param = owner_data(hwnd) ? 0 : l.items[static_cast<size_t>(index)].param;
        answer = notify_label(hwnd, LVN_ENDLABELEDIT, index, commit ? text.data() : nullptr, param);
    }
    // A callback label stays the parent's to keep.
    if (IsWindow(hwnd) && commit && answer && valid(l, index) && !owner_data(hwnd)) {
        const Item& item = l.items[static_cast<size_t>(index)];
        if (item.texts.empty() || !item.texts.front().callback) {
            LVITEMW in{};
            in.mask = LVIF_TEXT;
            in.iItem = index;
            in.pszText = text.data();
            change_item(hwnd, l, index, in);
        }
    }
    if (IsWindow(edit)) {
        if (GetFocus() == edit && IsWindow(hwnd))
            SetFocus(hwnd);
        DestroyWindow(edit);
    }
}

} // namespace olza::commctrl::lv
