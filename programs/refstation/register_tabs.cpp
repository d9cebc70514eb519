/*
 * Runs the child pages behind the registration screen's tabs and turns what is typed there into a
 * base position. The coordinate tab lays two entry pages over one placeholder, and the input
 * method setting decides which of them is visible, read and given the focus. Filling converts a
 * position once and writes it to both pages; reading goes through the page readers, which give
 * back either a position or a message with the field to correct. The antenna and receiver tabs
 * bind a field group to their controls and pass clicks and selections on to it.
 */
#include "programs/refstation/register_tabs.h"

#include "programs/refstation/field_values.h"
#include "programs/refstation/navigation.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"

#include "libs/prefstore/prefstore.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

#include <optional>

namespace olza::refstation {

namespace {

// Built anew from the settings at each call, so a datum or zone changed in between counts at the
// next fill or read.
gnsscommon::GeoSetting Geo() {
    return {Program().settings.datum, Program().settings.zone};
}

// Shows a child page over the placeholder of its parent.
void Place(CWnd* parent, RegisterTab& page, int placeholder) {
    // The window must exist before it can be moved. GetWindowRect gives screen coordinates, while
    // MoveWindow on a child takes the parent's client coordinates, hence the conversion between
    // them.
    page.Create(page.Resource(), parent);
    RECT r{};
    parent->GetDlgItem(placeholder)->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    page.MoveWindow(&r);
}

} // namespace

// Enter is caught here before the dialog handling can turn it into a press of the default button.
// A page built with last field 0, as BaseInfoTab is, has no such field and hands each key on. The
// request is posted, not sent, so the screen acts on it after this key message is done with.
BOOL RegisterTab::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_lastField != 0 &&
        msg->hwnd == ::GetDlgItem(GetSafeHwnd(), m_lastField)) {
        ::PostMessage(m_screen, kWmBasePage, IDC_REGISTER_HOLDER, 0);
        return TRUE;
    }
    return TDialog::PreTranslateMessage(msg);
}

// Goes through the direct children in z-order. Labels usually carry the id -1 or 0xFFFF, and both
// are passed over. IsWindowVisible also looks at the parents, so the page must be shown before
// this is called, or no control qualifies.
bool RegisterTab::FocusFirst() {
    for (CWnd* c = GetWindow(GW_CHILD); c != nullptr; c = c->GetWindow(GW_HWNDNEXT)) {
        const int id = c->GetDlgCtrlID();
        if (id > 0 && id != 0xFFFF && c->IsWindowEnabled() && c->IsWindowVisible()) {
            c->SetFocus();
            return true;
        }
    }
    return false;
}

// The page borrows the latitude ids for its own fields: IDC_LAT_DEG is X, IDC_LAT_MIN is Y and
// IDC_LAT_SEC is the elevation, which makes the last one the field where Enter moves on.
PlaneEntryPage::PlaneEntryPage(HWND screen) : RegisterTab(IDD_PLANE_ENTRY, screen, IDC_LAT_SEC) {}

BOOL PlaneEntryPage::OnInitDialog() {
    RegisterTab::OnInitDialog();
    LinkEdit(m_x, IDC_LAT_DEG, 1.0e9, -9999999.9999, 99999999.9999, 3, 8);
    LinkEdit(m_y, IDC_LAT_MIN, 1.0e9, -9999999.9999, 99999999.9999, 3, 8);
    LinkEdit(m_elev, IDC_LAT_SEC, 1.0e9, -999.999, 9999.999, 3, 4);
    return TRUE;
}

void PlaneEntryPage::Fill(const PageValues& v) {
    m_x.SetVal(v.x);
    m_y.SetVal(v.y);
    m_elev.SetVal(v.elev);
}

PlaneFields PlaneEntryPage::Fields() {
    return {ValueOf(m_x), ValueOf(m_y), ValueOf(m_elev)};
}

// Relies on the three ids being consecutive: field 0 is X, and field 2 is IDC_LAT_DEG + 2, the
// elevation.
void PlaneEntryPage::Focus(int field) {
    GetDlgItem(IDC_LAT_DEG + field)->SetFocus();
}

BEGIN_MESSAGE_MAP(LatLonEntryPage, RegisterTab)
ON_BN_CLICKED(IDC_PANEL_HEIGHT_KIND, OnHeightKind)
END_MESSAGE_MAP()

LatLonEntryPage::LatLonEntryPage(HWND screen) : RegisterTab(IDD_LATLON_ENTRY, screen, IDC_ELLIPSOIDAL) {}

BOOL LatLonEntryPage::OnInitDialog() {
    RegisterTab::OnInitDialog();
    LinkEdit(m_latDeg, IDC_LAT_DEG, 999999999, 0, 90, 2);
    LinkEdit(m_latMin, IDC_LAT_MIN, 999999999, 0, 59, 2);
    LinkEdit(m_latSec, IDC_LAT_SEC, 1.0e9, 0.0, 99.99999, 5, 2);
    LinkEdit(m_lonDeg, IDC_LON_DEG, 999999999, 0, 180, 3);
    LinkEdit(m_lonMin, IDC_LON_MIN, 999999999, 0, 59, 2);
    LinkEdit(m_lonSec, IDC_LON_SEC, 1.0e9, 0.0, 99.99999, 5, 2);
    LinkEdit(m_height, IDC_ELLIPSOIDAL, 1.0e9, -999.999, 9999.999, 3, 4);
    m_latMin.SetFormat(1);
    m_lonMin.SetFormat(1);
    m_latSec.SetFormat(1);
    m_lonSec.SetFormat(1);
    // The height kind can be switched only while geoid correction is on. With the button hidden
    // the kind stays ellipsoidal, its initial value.
    GetDlgItem(IDC_PANEL_HEIGHT_KIND)->ShowWindow(Program().settings.geoid != 0 ? SW_SHOW : SW_HIDE);
    ShowKind();
    return TRUE;
}

void LatLonEntryPage::ShowKind() {
    SetDlgItemText(IDC_PANEL_HEIGHT_KIND, m_kind == HeightKind::Ellipsoidal ? u"楕円体高" : u"標高");
}

// Changes how the height is understood, not the number in the box: 45.000 entered as 楕円体高 counts
// as 45.000 標高 after the press. The next Fill writes the height that belongs to the new kind.
void LatLonEntryPage::OnHeightKind() {
    m_kind = m_kind == HeightKind::Ellipsoidal ? HeightKind::Elevation : HeightKind::Ellipsoidal;
    ShowKind();
}

void LatLonEntryPage::Fill(const PageValues& v) {
    m_latDeg.SetVal(v.lat.degrees);
    m_latMin.SetVal(v.lat.minutes);
    m_latSec.SetVal(v.lat.seconds);
    m_lonDeg.SetVal(v.lon.degrees);
    m_lonMin.SetVal(v.lon.minutes);
    m_lonSec.SetVal(v.lon.seconds);
    m_height.SetVal(HeightShown(v, m_kind));
}

LatLonPageFields LatLonEntryPage::Fields() {
    LatLonPageFields f;
    f.angles = {ValueOf(m_latDeg), ValueOf(m_latMin), ValueOf(m_latSec),
                ValueOf(m_lonDeg), ValueOf(m_lonMin), ValueOf(m_lonSec)};
    f.height = ValueOf(m_height);
    return f;
}

// The height has an id of its own, so it is tested first. The other fields are offsets from
// IDC_LAT_DEG, so those ids must stay in step with the field indexes the reader returns.
void LatLonEntryPage::Focus(int field) {
    GetDlgItem(field == kHeightField ? IDC_ELLIPSOIDAL : IDC_LAT_DEG + field)->SetFocus();
}

BaseInfoTab::BaseInfoTab(HWND screen)
    : RegisterTab(IDD_BASE_INFO_TAB, screen, 0), m_plane(screen), m_latLon(screen) {}

BOOL BaseInfoTab::OnInitDialog() {
    RegisterTab::OnInitDialog();
    CheckDlgButton(IDC_ALSO_STORE, Program().settings.writeCoords != 0 ? BST_CHECKED : BST_UNCHECKED);
    // Both pages are created and stay alive; one is merely hidden. Read and FocusFirst look at the
    // input method again, so it must not change while the tab is open, or they would turn to the
    // hidden page.
    Place(this, m_plane, IDC_REGISTER_HOLDER);
    Place(this, m_latLon, IDC_REGISTER_HOLDER);
    const bool latLon = Program().settings.inputMethod == 1;
    m_plane.ShowWindow(latLon ? SW_HIDE : SW_SHOW);
    m_latLon.ShowWindow(latLon ? SW_SHOW : SW_HIDE);
    return TRUE;
}

void BaseInfoTab::Fill(const gnsscommon::Position& p) {
    const PageValues v = FillFrom(Geo(), p, PageGeoid());
    m_plane.Fill(v);
    m_latLon.Fill(v);
}

// The plane page needs datum and zone to become a position, the other one its height kind. *out is
// written only on success, so the caller's position survives a failed read.
bool BaseInfoTab::Read(gnsscommon::Position* out) {
    const bool geoidOn = Program().settings.geoid != 0;
    const bool latLon = Program().settings.inputMethod == 1;
    const EntryRead read = latLon ? ReadLatLonPage(m_latLon.Fields(), m_latLon.Kind(), geoidOn, PageGeoid())
                                  : ReadPlanePage(m_plane.Fields(), Geo(), geoidOn, PageGeoid());
    if (!read.ok) {
        // The box takes the focus while it is open, so the field to correct gets it afterwards.
        ShowBox(GetSafeHwnd(), read.message, u"エラー", MB_ICONHAND);
        if (latLon)
            m_latLon.Focus(read.focus);
        else
            m_plane.Focus(read.focus);
        return false;
    }
    *out = read.position;
    return true;
}

bool BaseInfoTab::AlsoStore() const {
    return IsDlgButtonChecked(IDC_ALSO_STORE) == BST_CHECKED;
}

// Searches inside the visible entry page, because the base version sees only this tab's direct
// children. It hides that version and does not override it: a call through a RegisterTab pointer
// runs the base one.
bool BaseInfoTab::FocusFirst() {
    return Program().settings.inputMethod == 1 ? m_latLon.FocusFirst() : m_plane.FocusFirst();
}

BEGIN_MESSAGE_MAP(AntennaTab, RegisterTab)
ON_BN_CLICKED(IDC_SERIAL_DROP, OnSerialDrop)
ON_BN_CLICKED(IDC_HEIGHT_DROP, OnHeightDrop)
ON_CBN_SELCHANGE(IDC_SERIAL_HISTORY, OnSerialChosen)
ON_CBN_SELCHANGE(IDC_HEIGHT_HISTORY, OnHeightChosen)
ON_BN_CLICKED(IDC_ANT_GUIDE, OnGuide)
END_MESSAGE_MAP()

AntennaTab::AntennaTab(HWND screen) : RegisterTab(IDD_ANTENNA_TAB, screen, IDC_ANT_HEIGHT) {}

BOOL AntennaTab::OnInitDialog() {
    RegisterTab::OnInitDialog();
    // Binding has to wait until the dialog's controls exist.
    m_fields.Bind(*this);
    return TRUE;
}

BEGIN_MESSAGE_MAP(ReceiverTab, RegisterTab)
ON_BN_CLICKED(IDC_SERIAL_DROP, OnSerialDrop)
ON_CBN_SELCHANGE(IDC_SERIAL_HISTORY, OnSerialChosen)
END_MESSAGE_MAP()

ReceiverTab::ReceiverTab(HWND screen) : RegisterTab(IDD_RECEIVER_TAB, screen, IDC_RCV_SERIAL) {}

BOOL ReceiverTab::OnInitDialog() {
    RegisterTab::OnInitDialog();
    m_fields.Bind(*this);
    return TRUE;
}

} // namespace olza::refstation
