/*
 * Makes a text edit and an up-down control act as one number field: InitSpinEdit readies both, and
 * StepSpinEdit reads the edit, steps it and writes both back through SetEditNumber.
 */
#include "programs/kinobs/spin_edit.h"

#include "platform/user/commctrl/updown.h"
#include "platform/user/controls/edit.h"

#include <algorithm>
#include <string>

namespace olza::kinobs {

std::optional<int> EditNumber(CWnd& dialog, int edit) {
    WCHAR text[32] = {};
    dialog.GetDlgItemText(edit, text, 32);
    std::u16string s(text);
    // Nine digits at most keep the result within int (999999999); a sign or a space makes the text
    // no number.
    if (s.empty() || s.size() > 9 ||
        !std::all_of(s.begin(), s.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    int v = 0;
    for (char16_t c : s)
        v = v * 10 + (c - u'0');
    return v;
}

void SetEditNumber(CWnd& dialog, int edit, int spin, int value) {
    const std::string s = std::to_string(value);
    dialog.SetDlgItemText(edit, std::u16string(s.begin(), s.end()).c_str());
    dialog.SendDlgItemMessage(spin, UDM_SETPOS32, 0, value);
}

void InitSpinEdit(CWnd& dialog, int edit, int spin, int value, int digits, int spinLow, int spinHigh) {
    dialog.SendDlgItemMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(digits), 0);
    dialog.SendDlgItemMessage(spin, UDM_SETBASE, 10, 0);
    dialog.SendDlgItemMessage(spin, UDM_SETRANGE32, static_cast<WPARAM>(spinLow), spinHigh);
    SetEditNumber(dialog, edit, spin, value);
}

void StepSpinEdit(CWnd& dialog, int edit, int spin, int delta, int low, int high) {
    // The clamp also pulls in a typed value: with 1..999, 999 plus 1 stays 999 and 5000 plus 1
    // becomes 999.
    if (const std::optional<int> v = EditNumber(dialog, edit))
        SetEditNumber(dialog, edit, spin, std::clamp(*v + delta, low, high));
}

} // namespace olza::kinobs
