/*
 * Runs the last step of the set-up wizard: a position is typed or fetched from the receiver, read
 * into the shared draft and registered. Without RTK, finishing posts the registration directly;
 * with RTK the base goes to the receiver first, and registration waits for notification 201. The
 * link's notifications also keep m_positions current, which both fetching and sending rely on.
 * Fetching and registering run from posted messages, so the handler that asked for them has
 * returned before a box opens.
 */
#include "programs/refstation/coordinates_page.h"

#include "programs/refstation/base_setup.h"
#include "programs/refstation/base_transfer.h"
#include "programs/refstation/field_values.h"
#include "programs/refstation/gnss_link.h"
#include "programs/refstation/navigation.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"

#include "programs/gnss-common/formats.h"

#include "libs/prefstore/prefstore.h"
#include "platform/mfc/message_map_macros.h"

#include <optional>
#include <string>

namespace olza::refstation {

namespace {

gnsscommon::GeoSetting Geo() {
    return {Program().settings.datum, Program().settings.zone};
}

} // namespace

BEGIN_MESSAGE_MAP(CoordinatesPage, BasePage)
ON_MESSAGE(kWmBasePage, OnAction)
ON_BN_CLICKED(IDC_PAGE_SINGLE, OnSingle)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnFinish)
END_MESSAGE_MAP()

CoordinatesPage::CoordinatesPage(BaseDraft& draft)
    : BasePage(IDD_COORDINATES_PAGE, kPageCoordinates), m_draft(draft) {}

BOOL CoordinatesPage::OnInitDialog() {
    BasePage::OnInitDialog();
    SetTitleText();
    ShowSetupSteps();
    // ReadFields branches on the same setting, so the fields shown here must stay the ones it
    // reads.
    const bool latLon = Program().settings.inputMethod != 0;
    SetDlgItemText(IDC_COORD_LABEL1, latLon ? u"緯度" : u"Ｘ");
    SetDlgItemText(IDC_COORD_LABEL2, latLon ? u"経度" : u"Ｙ");
    SetDlgItemText(IDC_COORD_LABEL3, u"標高");
    GothicCoordinateLabels(*this, IDC_COORD_LABEL1);
    LinkEdit(m_x, IDC_PLANE_X, 1.0e9, -9999999.9999, 99999999.9999, 3, 8);
    LinkEdit(m_y, IDC_PLANE_Y, 1.0e9, -9999999.9999, 99999999.9999, 3, 8);
    LinkEdit(m_elev, IDC_ELEVATION, 1.0e9, -999.999, 9999.999, 3, 4);
    LinkEdit(m_ellipsoidal, IDC_ELLIPSOIDAL, 1.0e9, -999.999, 9999.999, 3, 4);
    LinkEdit(m_latDeg, IDC_LAT_DEG, 999999999, 0, 90, 2);
    LinkEdit(m_latMin, IDC_LAT_MIN, 999999999, 0, 59, 2);
    LinkEdit(m_latSec, IDC_LAT_SEC, 1.0e9, 0.0, 99.99999, 5, 2);
    LinkEdit(m_lonDeg, IDC_LON_DEG, 999999999, 0, 180, 3);
    LinkEdit(m_lonMin, IDC_LON_MIN, 999999999, 0, 59, 2);
    LinkEdit(m_lonSec, IDC_LON_SEC, 1.0e9, 0.0, 99.99999, 5, 2);
    for (TEditInt* f : {&m_latMin, &m_lonMin})
        f->SetFormat(1);
    for (TEditDbl* f : {&m_latSec, &m_lonSec})
        f->SetFormat(1);
    for (int id : {IDC_PLANE_X, IDC_PLANE_Y})
        GetDlgItem(id)->ShowWindow(latLon ? SW_HIDE : SW_SHOW);
    // Relies on the six control ids from IDC_LAT_DEG to IDC_LON_SEC being consecutive.
    for (int id = IDC_LAT_DEG; id <= IDC_LON_SEC; ++id)
        GetDlgItem(id)->ShowWindow(latLon ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_ELLIPSOIDAL)->ShowWindow(SW_HIDE);
    SetDlgItemText(IDC_PAGE_NEXT, Program().Rtk() ? u"転送" : u"完了");
    // Disabled until notification 12 arrives. A fix from before the page opened does not count,
    // since m_positions starts without one.
    GetDlgItem(IDC_PAGE_SINGLE)->EnableWindow(FALSE);
    EnableFinish();
    // Comes after the LinkEdit calls because Fill writes through the linked fields. A draft
    // position of another kind is not filled in.
    if (m_draft.rec.kind == records::kPosPlane)
        Fill(gnsscommon::PositionOf(m_draft.rec));
    return TRUE;
}

void CoordinatesPage::EnableFinish() {
    // RTK needs a connected receiver to send the base to; otherwise the base is only stored and
    // the button is always available.
    GetDlgItem(IDC_PAGE_NEXT)->EnableWindow(!Program().Rtk() || Link().getConnect() != 0);
}

void CoordinatesPage::Fill(const gnsscommon::Position& p) {
    // Fills the fields of both views, hidden ones included, so the values do not depend on the
    // input method.
    const PageValues v = FillFrom(Geo(), p, PageGeoid());
    m_x.SetVal(v.x);
    m_y.SetVal(v.y);
    m_elev.SetVal(v.elev);
    m_ellipsoidal.SetVal(v.ellipsoidal);
    m_latDeg.SetVal(v.lat.degrees);
    m_latMin.SetVal(v.lat.minutes);
    m_latSec.SetVal(v.lat.seconds);
    m_lonDeg.SetVal(v.lon.degrees);
    m_lonMin.SetVal(v.lon.minutes);
    m_lonSec.SetVal(v.lon.seconds);
}

// Reads the visible fields into the draft. The draft changes only after the whole entry was
// accepted; on failure it keeps its former position, and the message and focus point to the field
// at fault.
bool CoordinatesPage::ReadFields() {
    const bool geoidOn = Program().settings.geoid != 0;
    EntryRead read;
    int focusId = 0;
    if (Program().settings.inputMethod != 0) {
        LatLonPageFields f;
        f.angles = {ValueOf(m_latDeg), ValueOf(m_latMin), ValueOf(m_latSec),
                    ValueOf(m_lonDeg), ValueOf(m_lonMin), ValueOf(m_lonSec)};
        f.height = ValueOf(m_elev);
        // The field is an elevation: raised by the geoid height when the correction is on.
        read = ReadLatLonPage(f, geoidOn ? HeightKind::Elevation : HeightKind::Ellipsoidal, geoidOn,
                              PageGeoid());
        // With the correction off, the height is read as an ellipsoidal one and the message would
        // say so, but the field is labelled as an elevation in either case.
        if (!read.ok && read.focus == kHeightField)
            read.message = u"標高を入力してください。";
        // Focus numbers 0 to 5 are added to IDC_LAT_DEG, so the control ids must follow the order
        // of gnsscommon::LatLonField. The height, number 6, lies outside that run and is mapped by
        // itself.
        focusId = read.focus == kHeightField ? IDC_ELEVATION : IDC_LAT_DEG + read.focus;
    } else {
        read = ReadPlanePage({ValueOf(m_x), ValueOf(m_y), ValueOf(m_elev)}, Geo(), geoidOn, PageGeoid());
        // Focus 0, 1 or 2 is added to the id of X, so the ids of Y and the elevation must follow
        // it directly.
        focusId = IDC_PLANE_X + read.focus;
    }
    if (!read.ok) {
        ShowBox(GetSafeHwnd(), read.message, u"エラー", MB_ICONHAND);
        GetDlgItem(focusId)->SetFocus();
        return false;
    }
    // Only the position is replaced; the draft's number and antenna data stay as earlier steps
    // left them.
    records::BaseStationRec& rec = m_draft.rec;
    rec.kind = static_cast<uint8_t>(read.position.kind);
    rec.a = read.position.a;
    rec.b = read.position.b;
    rec.c = read.position.c;
    rec.geoid = read.position.geoid;
    return true;
}

LRESULT CoordinatesPage::OnGnss(WPARAM code, LPARAM) {
    // Done before the switch, so the watch is up to date when an action posted below looks at it.
    m_positions.Notify(code);
    switch (code) {
    case 1:
    case 2:
        // A changed connection decides whether RTK can finish, and it also ends the current
        // position, hence the fall through to the lost-fix case.
        EnableFinish();
        [[fallthrough]];
    case 11:
        GetDlgItem(IDC_PAGE_SINGLE)->EnableWindow(FALSE);
        break;
    case 12:
        GetDlgItem(IDC_PAGE_SINGLE)->EnableWindow(TRUE);
        break;
    case 31:
        // Follows the antenna dialog opened by OnSingle. With RTK the antenna comes from the
        // draft, so the notification is ignored.
        if (!Program().Rtk()) {
            StoreDialogAntenna();
            PostMessage(kWmBasePage, kActionSinglePoint, 0);
        }
        break;
    case 201:
        // The receiver has taken the base, and only now is it registered; a refused or failed
        // transfer leaves nothing in the store.
        if (Program().Rtk())
            PostMessage(kWmBasePage, kActionRegister, 0);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CoordinatesPage::OnAction(WPARAM action, LPARAM) {
    if (action == kActionSinglePoint)
        TakeSinglePoint();
    else if (action == kActionRegister)
        Register();
    return 0;
}

void CoordinatesPage::OnSingle() {
    // Without RTK the link's dialog asks for the antenna first, and notification 31 then continues
    // to the same action that is posted directly below.
    if (!Program().Rtk()) {
        Link().dlgAnt();
        return;
    }
    Link().setAnt(static_cast<int16_t>(m_draft.rec.antennaType),
                  static_cast<float>(m_draft.rec.antennaHeight));
    PostMessage(kWmBasePage, kActionSinglePoint, 0);
}

void CoordinatesPage::TakeSinglePoint() {
    double lat = 0, lon = 0, h = 0;
    // The height is passed without a geoid height; Fill looks one up and derives the elevation
    // from it. When the fetch is declined or fails, the fields keep their values.
    if (FetchSinglePoint(GetSafeHwnd(), m_positions, &lat, &lon, &h))
        Fill({records::kPosGnss, lat, lon, h, records::kNoGeoid});
}

void CoordinatesPage::OnFinish() {
    // Asked again here, as the connection may have gone since the button was last updated.
    if (Program().Rtk() && Link().getConnect() == 0)
        return;
    if (!ReadFields())
        return;
    // The result is not needed: after a refusal SendBase has shown its message, nothing was handed
    // to the link, and the page stays open for a correction.
    if (Program().Rtk())
        SendBase(GetSafeHwnd(), m_draft.rec, m_positions);
    else
        PostMessage(kWmBasePage, kActionRegister, 0);
}

void CoordinatesPage::Register() {
    // Registered from the draft: the receiver already broadcasts this base, so a point that has
    // left the coordinate list since it was named is added again rather than the base being dropped.
    if (RegisterBase(GetSafeHwnd(), m_draft.rec, m_draft.name, Geo()) == 0)
        return; // the store's message is shown; the page stays for another try
    // Without RTK no transfer precedes the registration, so this box is what tells the user that
    // it is done.
    if (!Program().Rtk())
        ShowBox(GetSafeHwnd(), u"登録を完了しました。\n[OK]ボタンを押して、移動局の観測に移って下さい。",
                u"登録完了", MB_ICONINFORMATION);
    // Reached only once the base is stored, so the wizard does not end on a failed registration.
    Report(kButtonEnd);
}

} // namespace olza::refstation
