/*
 * Shows the stored conditions in text fields with spin controls and saves them together on OK. One
 * index ties everything: condition i has field IDC_STAKE_VALUE0 + i, spin IDC_STAKE_SPIN0 + i, and
 * the value that StakeprefsGet, Limit and Put know by the same number. OK reads the field texts,
 * not the spin positions.
 */
#include "outside/stakeprefs/conditions_dialog.h"

#include "outside/stakeprefs/stakeprefs_resource.h"

#include "platform/mfc/wnd.h"

#include <cstdlib>
#include <string>

namespace olza::stakeprefs {

ConditionsDialog::ConditionsDialog(HWND parent) : CDialog(IDD_STAKE_CONDITIONS, CWnd::FromHandle(parent)) {}

BOOL ConditionsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int i = 0; i < kStakeConditionCount; ++i) {
        m_spins[i].SubclassDlgItem(IDC_STAKE_SPIN0 + i, this);
        m_spins[i].SetBase(10);
        m_spins[i].SetRange(0, static_cast<short>(Limit(i)));
        m_spins[i].SetBuddy(GetDlgItem(IDC_STAKE_VALUE0 + i));
        const std::u16string text = [](int v) {
            std::string s = std::to_string(v);
            return std::u16string(s.begin(), s.end());
        }(StakeprefsGet(i));
        SetDlgItemText(IDC_STAKE_VALUE0 + i, text.c_str());
        m_spins[i].SetPos(StakeprefsGet(i));
    }
    return TRUE;
}

void ConditionsDialog::OnOK() {
    // Every field must hold a number within its limit; the first that does not keeps the
    // dialog open with the focus on it.
    int values[kStakeConditionCount] = {};
    for (int i = 0; i < kStakeConditionCount; ++i) {
        CString text;
        GetDlgItemText(IDC_STAKE_VALUE0 + i, text);
        std::string digits;
        // Anything but an ASCII digit becomes x, so "-1" turns into "x1" and is refused as not a
        // number.
        for (char16_t c : std::u16string_view(text.GetString()))
            digits.push_back(c >= u'0' && c <= u'9' ? static_cast<char>(c) : 'x');
        // Three digits at most keep atoi from overflowing; "100" passes here and then fails the
        // limit of 99.
        const bool number = !digits.empty() && digits.size() <= 3 && digits.find('x') == std::string::npos;
        values[i] = number ? std::atoi(digits.c_str()) : -1;
        if (values[i] < 0 || values[i] > Limit(i)) {
            if (CWnd* field = GetDlgItem(IDC_STAKE_VALUE0 + i))
                field->SetFocus();
            return;
        }
    }
    // Storing starts only after the whole check loop has passed, so a bad last field leaves the
    // earlier conditions unwritten.
    for (int i = 0; i < kStakeConditionCount; ++i)
        Put(i, values[i]);
    CDialog::OnOK();
}

} // namespace olza::stakeprefs
