#include "programs/section-common/settings_dialog.h"

#include "programs/section-common/settings_resource.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

namespace olza::section {

BEGIN_MESSAGE_MAP(SettingsDialog, TDialog)
ON_BN_CLICKED(IDC_SECTION_PREFIX_ON, OnPrefixOn)
END_MESSAGE_MAP()

SettingsDialog::SettingsDialog(Pitches* pitches, UINT id) : TDialog(id), m_pitches(pitches) {}

BOOL SettingsDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdit(m_station, IDC_SECTION_STATION_PITCH, m_pitches->station, 1, 1000, 4);
    LinkEdit(m_inter, IDC_SECTION_INTER_PITCH, m_pitches->inter, 1, 1000, 4);
    const bool on = !m_pitches->prefix.empty();
    LinkEdit(m_prefix, IDC_SECTION_PREFIX, m_pitches->prefix.c_str(), 3);
    CheckDlgButton(IDC_SECTION_PREFIX_ON, on ? BST_CHECKED : BST_UNCHECKED);
    m_prefix.EnableWindow(on);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void SettingsDialog::OnPrefixOn() {
    m_prefix.EnableWindow(IsDlgButtonChecked(IDC_SECTION_PREFIX_ON) == BST_CHECKED);
}

void SettingsDialog::OnOK() {
    const int station = m_station.GetVal();
    const int inter = m_inter.GetVal();
    auto refuse = [&](const char16_t* text, TEdit& field) {
        TMessageBox(text, u"入力エラー", MB_ICONHAND);
        field.SetFocus();
    };
    if (m_station.IsNull())
        return refuse(u"ｽﾃｰｼｮﾝﾋﾟｯﾁを入力してください。", m_station);
    if (m_inter.IsNull())
        return refuse(u"中間ﾋﾟｯﾁを入力してください。", m_inter);
    if (station < inter)
        return refuse(u"中間ﾋﾟｯﾁの入力に誤りがあります。", m_inter);
    const bool on = IsDlgButtonChecked(IDC_SECTION_PREFIX_ON) == BST_CHECKED;
    *m_pitches = CheckedPitches(station, inter, on ? std::u16string(m_prefix.GetVal().GetString()) : u"");
    WritePitches(*m_pitches);
    TDialog::OnOK();
}

} // namespace olza::section
