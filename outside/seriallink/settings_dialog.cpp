/*
 * Fills four combo boxes from the stored line settings and writes the chosen rows back on OK. A
 * row's index is itself the code the store uses, so nothing is translated either way and the order
 * of the texts must not change. Rs_Joken_Set runs the dialog modally and returns its result code.
 */
#include "outside/seriallink/settings_dialog.h"

#include "outside/seriallink/seriallink.h"
#include "outside/seriallink/seriallink_resource.h"

#include "libs/prefstore/prefstore.h"

#include <initializer_list>

namespace olza::seriallink {

namespace {

// The lists hold the settings store's codes in their order (speed 0 9600 .. 3 1200; parity 0
// even, 1 odd, 2 none; length 0 seven, 1 eight; stop 0 one, 1 two).
void fill(CComboBox& box, CWnd* dialog, int id, std::initializer_list<const char16_t*> texts, int code) {
    box.SubclassDlgItem(id, dialog);
    for (const char16_t* t : texts)
        box.AddString(t);
    // A code with no matching row selects the first one: speed 4 with four texts shows 9600, and
    // OK would then store 0.
    if (code < 0 || code >= static_cast<int>(texts.size()))
        code = 0;
    box.SetCurSel(code);
}

} // namespace

SettingsDialog::SettingsDialog() : CDialog(IDD_RS_SETTINGS) {}

BOOL SettingsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    int bps = 0, len = 1, parity = 2, stop = 0;
    // Both store calls take speed, length, parity, stop, not the order in which the lists are
    // filled.
    GetRsPara(&bps, &len, &parity, &stop);
    fill(m_speed, this, IDC_RS_SPEED, {u"9600", u"4800", u"2400", u"1200"}, bps);
    fill(m_parity, this, IDC_RS_PARITY, {u"E", u"O", u"N"}, parity);
    fill(m_length, this, IDC_RS_LENGTH, {u"7", u"8"}, len);
    fill(m_stop, this, IDC_RS_STOP, {u"1", u"2"}, stop);
    return TRUE;
}

void SettingsDialog::OnOK() {
    SetRsPara(m_speed.GetCurSel(), m_length.GetCurSel(), m_parity.GetCurSel(), m_stop.GetCurSel());
    CDialog::OnOK();
}

} // namespace olza::seriallink

extern "C" int Rs_Joken_Set(const WCHAR*) {
    olza::seriallink::SettingsDialog dialog;
    return static_cast<int>(dialog.DoModal());
}
