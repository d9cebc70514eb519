/*
 * Shows the base named by Program().currentBase without letting it be edited. The record is read
 * once when the screen opens, and the coordinates are computed again from that copy whenever the
 * view is switched. The receiver line, the details and the geoid warning belong to RTK. The chosen
 * view is the input method setting, which the coordinates page also reads, so switching here
 * changes the fields that page offers.
 */
#include "programs/refstation/confirm_dialog.h"

#include "programs/refstation/base_store.h"
#include "programs/refstation/base_views.h"
#include "programs/refstation/navigation.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"

#include "programs/gnss-common/formats.h"
#include "programs/gnss-common/point_helpers.h"

#include "libs/prefstore/prefstore.h"
#include "platform/mfc/message_map_macros.h"

#include <cstring>

namespace olza::refstation {

// kWmBasePage carries the geoid warning here, whereas CoordinatesPage uses the same message for
// its actions.
BEGIN_MESSAGE_MAP(ConfirmDialog, BasePage)
ON_MESSAGE(kWmBasePage, OnWarning)
ON_BN_CLICKED(IDC_PAGE_EXTRA, OnSwitchView)
ON_BN_CLICKED(IDC_PAGE_RESULT, OnDetails)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnDone)
END_MESSAGE_MAP()

ConfirmDialog::ConfirmDialog() : BasePage(IDD_CONFIRM, kPageConfirm) {}

BOOL ConfirmDialog::OnInitDialog() {
    BasePage::OnInitDialog();
    ShowWindow(SW_SHOWNORMAL);
    SetTitleText();
    ShowSteps(u"作業項目", {u"①基準局確認"}, 0);
    SetDlgItemText(IDC_CONFIRM_TEXT, u"本データの編集は行えません。\n削除後、再作成してください。");
    // The bold font copies the dialog's own font and changes just the weight, so face and size
    // still match. It is a member because the controls do not own the font they are given: it has
    // to last as long as they use it.
    if (CFont* font = GetFont()) {
        LOGFONT lf{};
        font->GetLogFont(&lf);
        lf.lfWeight = 800;
        if (m_bold.CreateFontIndirect(&lf))
            for (int id : {IDC_CONFIRM_POINT, IDC_PANEL_VALUE1, IDC_PANEL_VALUE2, IDC_PANEL_VALUE3})
                GetDlgItem(id)->SetFont(&m_bold);
    }
    // A record that cannot be read shows as a zero record.
    std::memset(static_cast<void*>(&m_rec), 0, sizeof m_rec);
    const int32_t part = Program().currentBase;
    ReadBaseRecord(part, &m_rec);
    std::u16string name;
    gnsscommon::GetPointName(m_rec.number, &name);
    SetDlgItemText(IDC_CONFIRM_POINT, BaseItemText(m_rec.number, name).c_str());
    const bool rtk = Program().Rtk();
    if (rtk) {
        std::u16string date, time;
        RegistrationTime(part, &date, &time);
        // Built once here for OnDetails. If the registration time cannot be found, its place in
        // the text stays blank.
        m_details = DetailText(m_rec, date, time);
        SetDlgItemText(IDC_CONFIRM_RECEIVER,
                       (u"受信機：" + std::u16string(m_rec.receiverModel) + u"\nｱﾝﾃﾅ高： " +
                        gnsscommon::FormatFixed(m_rec.antennaHeight, 3) + u"m")
                           .c_str());
        const bool withGeoid = records::HasGeoid(m_rec.geoid);
        // Warns when the record and the setting disagree, in either direction: with the correction
        // on and a record without a geoid height, 0 is sent and the text for "なし" appears. The
        // message is posted, not handled at once, so the box does not hold up the rest of the
        // initialisation.
        if (withGeoid != (Program().settings.geoid != 0))
            PostMessage(kWmBasePage, 0, withGeoid ? 1 : 0);
    }
    GetDlgItem(IDC_CONFIRM_RECEIVER)->ShowWindow(rtk ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_PAGE_RESULT)->ShowWindow(rtk ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_PAGE_RESULT)->EnableWindow(rtk);
    ShowPosition();
    return TRUE;
}

void ConfirmDialog::ShowPosition() {
    // A value other than 1 means the plane view. The third line is the elevation in both views, so
    // only the first two values and their labels change.
    const bool latLon = Program().settings.inputMethod == 1;
    const CoordTexts t = CoordinateTexts({Program().settings.datum, Program().settings.zone}, m_rec);
    SetDlgItemText(IDC_PANEL_LABEL1, latLon ? u"緯度：" : u"Ｘ ：");
    SetDlgItemText(IDC_PANEL_LABEL2, latLon ? u"経度：" : u"Ｙ ：");
    SetDlgItemText(IDC_PANEL_LABEL3, u"標高：");
    GothicCoordinateLabels(*this, IDC_PANEL_LABEL1);
    SetDlgItemText(IDC_PANEL_VALUE1, (latLon ? t.lat : t.x + u"  ").c_str());
    SetDlgItemText(IDC_PANEL_VALUE2, (latLon ? t.lon : t.y + u"  ").c_str());
    SetDlgItemText(IDC_PANEL_VALUE3, t.elev.c_str());
}

LRESULT ConfirmDialog::OnWarning(WPARAM, LPARAM withGeoid) {
    ShowBox(GetSafeHwnd(), GeoidWarning(withGeoid != 0), u"警告", MB_ICONEXCLAMATION);
    return 0;
}

void ConfirmDialog::OnSwitchView() {
    const int method = Program().settings.inputMethod == 1 ? 0 : 1;
    // The running setting changes before ShowPosition, which reads it; SetIntJkn keeps the choice
    // in the stored settings too.
    Program().settings.inputMethod = method;
    SetIntJkn(u"GpsInpMode", method);
    ShowPosition();
}

void ConfirmDialog::OnDetails() {
    if (Program().Rtk())
        ShowBox(GetSafeHwnd(), m_details, u"詳細情報", MB_ICONINFORMATION);
}

void ConfirmDialog::OnDone() {
    EndDialog(IDCANCEL);
}

} // namespace olza::refstation
