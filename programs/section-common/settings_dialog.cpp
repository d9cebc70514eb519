/*
 * Edits the shared pitches in a modal dialog. OnInitDialog fills the fields from the caller's
 * Pitches, and OnOK checks them, writes the result back through the same pointer and stores it.
 * That object must therefore outlive the dialog, and it stays unchanged until OnOK succeeds.
 */
#include "programs/section-common/settings_dialog.h"

#include "programs/section-common/settings_resource.h"

#include "platform/core/constants.h"
#include "platform/user/controls/button.h"

namespace olza::section {

// The default ids are plain numbers in the header; this stops the build if the resource header's
// numbers differ.
static_assert(kProfileSettingsIds.dialog == IDD_SECTION_SETTINGS && kProfileSettingsIds.station == IDC_SECTION_STATION_PITCH &&
              kProfileSettingsIds.inter == IDC_SECTION_INTER_PITCH && kProfileSettingsIds.prefix == IDC_SECTION_PREFIX &&
              kProfileSettingsIds.prefixOn == IDC_SECTION_PREFIX_ON);

SettingsDialog::SettingsDialog(Pitches* pitches, const SettingsIds& ids)
    : TDialog(ids.dialog), m_pitches(pitches), m_ids(ids) {}

BOOL SettingsDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdit(m_station, m_ids.station, m_pitches->station, 1, 1000, 4);
    // The field allows up to 1000 whatever the station pitch is; OnOK compares the two.
    LinkEdit(m_inter, m_ids.inter, m_pitches->inter, 1, 1000, 4);
    const bool on = !m_pitches->prefix.empty();
    LinkEdit(m_prefix, m_ids.prefix, m_pitches->prefix.c_str(), 3);
    CheckDlgButton(m_ids.prefixOn, on ? BST_CHECKED : BST_UNCHECKED);
    m_prefix.EnableWindow(on);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

BOOL SettingsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The ids arrive at run time through m_ids, so the click is matched here and not in a static
    // message map.
    if (LOWORD(wParam) == m_ids.prefixOn && HIWORD(wParam) == BN_CLICKED) {
        m_prefix.EnableWindow(IsDlgButtonChecked(m_ids.prefixOn) == BST_CHECKED);
        return TRUE;
    }
    return TDialog::OnCommand(wParam, lParam);
}

void SettingsDialog::OnOK() {
    const int station = m_station.GetVal();
    const int inter = m_inter.GetVal();
    // Returns nothing, so "return refuse(...)" shows the message and leaves OnOK with the dialog
    // still open.
    auto refuse = [&](const char16_t* text, TEdit& field) {
        TMessageBox(text, u"入力エラー", MB_ICONHAND);
        field.SetFocus();
    };
    if (m_station.IsNull())
        return refuse(u"ｽﾃｰｼｮﾝﾋﾟｯﾁを入力してください。", m_station);
    if (m_inter.IsNull())
        return refuse(u"中間ﾋﾟｯﾁを入力してください。", m_inter);
    // Equal pitches are accepted.
    if (station < inter)
        return refuse(u"中間ﾋﾟｯﾁの入力に誤りがあります。", m_inter);
    // With the box cleared an empty prefix is stored, even if the disabled field still has text;
    // the next opening then shows the box cleared.
    const bool on = IsDlgButtonChecked(m_ids.prefixOn) == BST_CHECKED;
    *m_pitches = CheckedPitches(station, inter, on ? std::u16string(m_prefix.GetVal().GetString()) : u"");
    WritePitches(*m_pitches);
    TDialog::OnOK();
}

} // namespace olza::section
