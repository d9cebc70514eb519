/*
 * Shows the chosen base in two panels, one for its position and one for its receiver. Show hands a
 * panel a base or none. The coordinate panel keeps a copy of the record, so that switching the
 * view or height kind can redraw it through Redisplay; the receiver panel keeps only the finished
 * detail text. The chosen view lives in the program's settings, while the height kind lasts only
 * as long as the panel object.
 */
#include "programs/refstation/base_panels.h"

#include "programs/refstation/base_store.h"
#include "programs/refstation/page.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"

#include "programs/gnss-common/formats.h"

#include "libs/prefstore/prefstore.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::refstation {

BEGIN_MESSAGE_MAP(CoordinatePanel, TDialog)
ON_CBN_SELCHANGE(IDC_PANEL_VIEW, OnViewChange)
ON_BN_CLICKED(IDC_PANEL_HEIGHT_KIND, OnHeightKind)
END_MESSAGE_MAP()

CoordinatePanel::CoordinatePanel() : TDialog(IDD_COORD_PANEL) {}

BOOL CoordinatePanel::OnInitDialog() {
    TDialog::OnInitDialog();
    m_view.SubclassDlgItem(IDC_PANEL_VIEW, this);
    m_view.AddString(u"平面直角座標");
    m_view.AddString(u"緯度・経度　");
    m_view.SetCurSel(Program().settings.inputMethod != 0 ? 1 : 0);
    GothicCoordinateLabels(*this, IDC_PANEL_LABEL1);
    Redisplay();
    return TRUE;
}

void CoordinatePanel::Show(const std::optional<records::BaseStationRec>& rec) {
    m_rec = rec;
    Redisplay();
}

void CoordinatePanel::OnViewChange() {
    // No selection (-1) counts as the plane view.
    const int method = m_view.GetCurSel() == 1 ? 1 : 0;
    Program().settings.inputMethod = method;
    // Stored at once, so the view is kept without an OK; the running settings are changed as well
    // because Redisplay reads those.
    SetIntJkn(u"GpsInpMode", method);
    Redisplay();
}

void CoordinatePanel::OnHeightKind() {
    m_elevation = !m_elevation;
    Redisplay();
}

void CoordinatePanel::Redisplay() {
    const bool latLon = Program().settings.inputMethod != 0;
    const bool geoidOn = Program().settings.geoid != 0;
    // Without geoid correction there is no elevation to switch to.
    const bool elevation = latLon && geoidOn && m_elevation;
    // The button appears only where there are two heights to choose from. The flag itself is kept
    // while hidden, so the earlier choice returns with the latitude-longitude view.
    GetDlgItem(IDC_PANEL_HEIGHT_KIND)->ShowWindow(latLon && geoidOn ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_PANEL_LABEL1, latLon ? u"緯度" : u"Ｘ");
    SetDlgItemText(IDC_PANEL_LABEL2, latLon ? u"経度" : u"Ｙ");
    SetDlgItemText(IDC_PANEL_LABEL3, latLon && !elevation ? u"楕円体高" : u"標高");
    // Stays empty without a base, which blanks the three values while the labels still follow the
    // view.
    CoordTexts t;
    if (m_rec)
        t = CoordinateTexts({Program().settings.datum, Program().settings.zone}, *m_rec);
    SetDlgItemText(IDC_PANEL_VALUE1, (latLon ? t.lat : t.x).c_str());
    SetDlgItemText(IDC_PANEL_VALUE2, (latLon ? t.lon : t.y).c_str());
    // The plane view shows the elevation whatever the flag says.
    SetDlgItemText(IDC_PANEL_VALUE3, (latLon && !elevation ? t.ellipsoidal : t.elev).c_str());
}

BEGIN_MESSAGE_MAP(ReceiverPanel, TDialog)
ON_BN_CLICKED(IDC_PANEL_DETAILS, OnDetails)
END_MESSAGE_MAP()

ReceiverPanel::ReceiverPanel() : TDialog(IDD_RECEIVER_PANEL) {}

void ReceiverPanel::Show(const std::optional<records::BaseStationRec>& rec, int32_t part) {
    // Cleared first, so that OnDetails has nothing to show once no base is chosen.
    m_details.clear();
    if (rec) {
        std::u16string date, time;
        RegistrationTime(part, &date, &time);
        m_details = DetailText(*rec, date, time);
    }
    SetDlgItemText(IDC_PANEL_VALUE1, rec ? rec->receiverModel : u"");
    // The formatted temporary lives until the call ends, so its c_str() is valid for the whole
    // call.
    SetDlgItemText(IDC_PANEL_VALUE2, rec ? gnsscommon::FormatFixed(rec->antennaHeight, 3).c_str() : u"");
    GetDlgItem(IDC_PANEL_DETAILS)->EnableWindow(rec.has_value());
}

void ReceiverPanel::OnDetails() {
    if (!m_details.empty())
        ShowBox(GetSafeHwnd(), m_details, u"詳細情報", MB_ICONINFORMATION);
}

} // namespace olza::refstation
