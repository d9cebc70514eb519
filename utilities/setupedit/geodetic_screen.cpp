/*
 * Shows the datum, the zone and the geoid correction, and writes them to the shared settings on
 * OK. What the screen says about the geoid file depends on the checked datum button, so it is
 * worked out as the dialog opens and again at each click on a datum. OK looks at the file afresh
 * and has gnsscalc load it before the first value is written, so a refusal leaves the stored
 * settings as they were.
 */
#include "utilities/setupedit/geodetic_screen.h"

#include "utilities/setupedit/geoid_file.h"
#include "utilities/setupedit/setupedit_resource.h"
#include "utilities/setupedit/shared_values.h"

#include "libs/filepick/filepick.h"
#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

namespace olza::setupedit {
namespace {

constexpr int kZones = 19;
constexpr size_t kVersionUnits = 22;

const char16_t* const kZoneNames[kZones] = {u"　１系", u"　２系", u"　３系", u"　４系", u"　５系",
                                            u"　６系", u"　７系", u"　８系", u"　９系", u"１０系",
                                            u"１１系", u"１２系", u"１３系", u"１４系", u"１５系",
                                            u"１６系", u"１７系", u"１８系", u"１９系"};

} // namespace

BEGIN_MESSAGE_MAP(GeodeticScreen, TDialog)
ON_BN_CLICKED(IDC_GEO_WORLD, OnDatum)
ON_BN_CLICKED(IDC_GEO_JAPAN, OnDatum)
END_MESSAGE_MAP()

GeodeticScreen::GeodeticScreen() : TDialog(IDD_GEODETIC) {}

BOOL GeodeticScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    CreateBoldFont(*this, m_bold);
    GetDlgItem(IDC_GEO_STATUS)->SetFont(&m_bold);
    GetDlgItem(IDC_GEO_NOTE)->SetFont(&m_bold);

    // Any datum but the Japanese one is the world system, as the programs read it.
    CheckRadioButton(IDC_GEO_WORLD, IDC_GEO_JAPAN,
                     GetIntJkn(u"SokuchiKei") == 1 ? IDC_GEO_JAPAN : IDC_GEO_WORLD);
    m_zone.SubclassDlgItem(IDC_GEO_ZONE, this);
    const int stored = GetIntJkn(u"ZahyoKei");
    for (int z = 1; z <= kZones; ++z) {
        const int row = m_zone.AddString(kZoneNames[z - 1]);
        // The item data holds the zone number, 1 to 19, and OnOK stores that instead of the row. A
        // stored number outside this range selects no row, and OK then refuses until a zone is
        // picked.
        m_zone.SetItemData(row, static_cast<DWORD_PTR>(z));
        if (z == stored)
            m_zone.SetCurSel(row);
    }
    // Must come before RefreshGeoid, which sets the choice back to off when the file is missing.
    // In the other order a stored 1 would check the disabled button.
    CheckRadioButton(IDC_GEO_OFF, IDC_GEO_ON, GetIntJkn(u"GeoHosei") == 1 ? IDC_GEO_ON : IDC_GEO_OFF);
    RefreshGeoid();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

int GeodeticScreen::Datum() const {
    return IsDlgButtonChecked(IDC_GEO_JAPAN) == BST_CHECKED ? 1 : 0;
}

void GeodeticScreen::OnDatum() {
    RefreshGeoid();
}

// Without a file the correction is switched off as well as disabled, because OnOK goes by the
// check state. Changing to a datum that has its file enables the button again but leaves the
// correction off until the user checks it.
void GeodeticScreen::RefreshGeoid() {
    const std::u16string path = GeoidPath(Datum());
    CWnd* on = GetDlgItem(IDC_GEO_ON);
    CWnd* time = GetDlgItem(IDC_GEO_TIME);
    if (AccessFile(path.c_str()) != 0) {
        CheckRadioButton(IDC_GEO_OFF, IDC_GEO_ON, IDC_GEO_OFF);
        on->EnableWindow(FALSE);
        SetDlgItemText(IDC_GEO_STATUS,
                       u"※ジオイド補正を行う場合は、ジオイド補正\n　ファイルをインストールしてください。");
        time->ShowWindow(SW_HIDE);
        return;
    }
    const std::u16string label = GeoidVersionLabel(GeoidFirstLine(path));
    const std::u16string status =
        u"※ジオイド補正ファイルインストール済" + (label.empty() ? u"" : u"[" + label + u"]");
    SetDlgItemText(IDC_GEO_STATUS, status.c_str());
    on->EnableWindow(TRUE);
    SetDlgItemText(IDC_GEO_TIME, GeoidInstallTime(path).value_or(u"").c_str());
    time->ShowWindow(SW_SHOW);
}

void GeodeticScreen::Refuse(const char16_t* text) {
    TMessageBox(text, u"エラー", MB_OK | MB_ICONSTOP);
}

void GeodeticScreen::OnOK() {
    const int row = m_zone.GetCurSel();
    if (row < 0) {
        Refuse(u"座標系が選択されていません。");
        return;
    }
    const int datum = Datum();
    const bool correct = IsDlgButtonChecked(IDC_GEO_ON) == BST_CHECKED;
    const std::u16string path = GeoidPath(datum);
    WCHAR version[kVersionUnits] = {};
    if (correct) {
        if (AccessFile(path.c_str()) != 0) {
            Refuse(u"ジオイドファイルがありません。");
            return;
        }
        if (gc_LoadGeoid(datum, path.c_str(), version) != 0) {
            Refuse(u"ジオイドファイルが不適です。");
            return;
        }
        // Ends the text at the last of the 22 units, so the string built from it below stays
        // within the buffer.
        version[kVersionUnits - 1] = u'\0';
    }
    SetIntJkn(u"SokuchiKei", datum);
    SetIntJkn(u"ZahyoKei", static_cast<int>(m_zone.GetItemData(row)));
    SetIntJkn(u"GeoHosei", correct ? 1 : 0);
    // Folder and file name follow the datum even with the correction off; the version is then
    // stored empty.
    WriteText(u"GeoFolder", kGeoidFolder);
    WriteText(u"GeoFile", GeoidFileName(datum));
    WriteText(u"GeoVerName", correct ? std::u16string(version) : std::u16string());
    TDialog::OnOK();
}

} // namespace olza::setupedit
