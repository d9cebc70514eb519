/*
 * Wraps the window messages for check boxes, lists and fields, addressing each control by its
 * dialog and id. Lists pair each text with a data value: AddItem attaches it, and SelectData and
 * SelectedData translate between that value and the list position. Number fields are read through
 * Text and LeadingInteger, so input that isn't a number gives 0 instead of an error.
 */
#include "libs/tslinkT/screens/dialog_items.h"

#include "platform/core/format.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/user.h"

#include <algorithm>

namespace dlg {

bool Checked(HWND dialog, int id) {
    return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void Check(HWND dialog, int id, bool on) {
    ::CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

void Show(HWND dialog, int id, bool shown) {
    ::ShowWindow(::GetDlgItem(dialog, id), shown ? SW_SHOW : SW_HIDE);
}

void Enable(HWND dialog, int id, bool enabled) {
    ::EnableWindow(::GetDlgItem(dialog, id), enabled ? TRUE : FALSE);
}

void AddItem(HWND dialog, int id, const char16_t* text, LPARAM data) {
    // The data goes to the position the list reports, which need not be the last one if the list
    // sorts. A negative result means the item wasn't added.
    const LRESULT i = ::SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (i >= 0)
        ::SendDlgItemMessage(dialog, id, CB_SETITEMDATA, static_cast<WPARAM>(i), data);
}

int SelectData(HWND dialog, int id, LPARAM data) {
    const LRESULT n = ::SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0);
    // Position 0 stands unless a match is found, so 0 is also returned for an empty list.
    int chosen = 0;
    for (LRESULT i = 0; i < n; ++i)
        if (::SendDlgItemMessage(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == data) {
            chosen = static_cast<int>(i);
            break;
        }
    ::SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    return chosen;
}

LPARAM SelectedData(HWND dialog, int id, LPARAM none) {
    const LRESULT sel = ::SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
    if (sel < 0)
        return none;
    return ::SendDlgItemMessage(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0);
}

std::u16string Text(HWND dialog, int id) {
    // Holds 63 characters and the terminator; longer text is cut off.
    WCHAR text[64] = {};
    ::GetDlgItemText(dialog, id, text, 64);
    return text;
}

// Reads " -12m" as -12, and gives 0 for empty text or text with no digit after the optional sign.
// Just one sign is accepted, so "+-5" is 0.
long long LeadingInteger(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long v = 0;
    // Capping at every digit keeps the next step at 10,000,000,009 or less, far inside long long,
    // however many digits follow.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        v = std::min(v * 10 + (text[i] - u'0'), 1000000000LL);
    return negative ? -v : v;
}

long long IntOf(HWND dialog, int id) {
    return LeadingInteger(Text(dialog, id));
}

void SetInt(HWND dialog, int id, long long value) {
    ::SetDlgItemText(dialog, id, olza::format(u"%lld", value).c_str());
}

} // namespace dlg
