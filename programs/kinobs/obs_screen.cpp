/*
 * Runs the rover's working page. OnInitDialog prepares the link, the child dialogs and the
 * controls; after that link notifications arrive in OnGnss, which hands positions to OnPosition
 * for conversion, display, diagram and sound. A position with code 321 continues to
 * StoreObservation, while code 322 goes to AcceptRecordRequest. The diagram, survey line and
 * guidance dialogs answer through their own notify handlers, and m_pickBusy holds link
 * notifications off while the diagram waits for a pick. One row of buttons serves two pages, so
 * ShowButtonPage and OnPageButton must agree on what each button means.
 */
#include "programs/kinobs/obs_screen.h"

#include "programs/kinobs/check_list_dialog.h"
#include "programs/kinobs/coordinate_kind.h"
#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/vrp_register_dialog.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/formats.h"
#include "programs/gnss-common/point_helpers.h"

#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"
#include "outside/attrkit/attrkit.h"
#include "outside/beeper/beeper.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/beep.h"
#include "platform/user/controls/button.h"

#include <cstdlib>

namespace olza::kinobs {

namespace {

const char16_t* const kPage1[] = {u"P2→", u"終了", u"登録条件", u"一覧", u"確認図", u"測点誘導"};

// The bold statics of the position, distances, base and check progress.
constexpr int kBoldIds[] = {IDC_OBS_HEIGHT,     IDC_OBS_X,        IDC_OBS_Y,     IDC_OBS_LAT,
                            IDC_OBS_LON,        IDC_OBS_DIST1,    IDC_OBS_DIST2, IDC_OBS_BASE,
                            IDC_OBS_CHECK_STEP, IDC_OBS_START_END};

} // namespace

// The range entry and the offsets from IDC_OBS_PAGE used below need the ids from IDC_OBS_PAGE to
// IDC_OBS_B5 to be consecutive and in button order.
BEGIN_MESSAGE_MAP(ObsScreen, RoverPage)
ON_COMMAND_RANGE(IDC_OBS_PAGE, IDC_OBS_B5, OnPageButton)
ON_BN_CLICKED(IDC_OBS_DISPLAY, OnDisplaySwitch)
ON_BN_CLICKED(IDC_OBS_TRACKING, OnTrackingSound)
ON_BN_CLICKED(IDC_OBS_SAVE_POINTS, OnSavePoints)
ON_BN_CLICKED(IDC_OBS_SEARCH, OnSearch)
ON_BN_CLICKED(IDC_OBS_UNDO, OnUndo)
ON_BN_CLICKED(IDC_OBS_CHECK_STOP, OnAbandonCheck)
ON_BN_CLICKED(IDC_OBS_ATTR_BUTTON, OnAttributeList)
ON_BN_CLICKED(IDC_OBS_ATTR_DROP, OnAttributeDrop)
ON_CBN_SELCHANGE(IDC_OBS_ATTR_HISTORY, OnAttributeChosen)
ON_EN_KILLFOCUS(IDC_OBS_ATTR, OnAttributeLeft)
ON_CBN_SELCHANGE(IDC_OBS_TYPE, OnTypeChanged)
ON_BN_CLICKED(IDC_OBS_START_END, OnStartEnd)
ON_MESSAGE(kWmDiagNotify, OnDiagNotify)
ON_MESSAGE(kWmLineNotify, OnLineNotify)
ON_MESSAGE(kWmGuideNotify, OnGuideNotify)
ON_WM_DESTROY()
END_MESSAGE_MAP()

ObsScreen::ObsScreen() : RoverPage(IDD_OBS_SCREEN, kSlotObservation) {}

BOOL ObsScreen::OnInitDialog() {
    // The base class comes first: the controls must exist before they are subclassed, hidden or
    // given a font.
    RoverPage::OnInitDialog();
    LoadSurveyLine();
    Link().setMode(2, 1);
    m_diagram.CreateFor(this);
    m_diagram.SetLineText(0);
    m_diagram.SetGuidance(0);
    if (Settings().line.on) {
        m_diagram.SetLineText(1);
        m_diagram.DrawSurveyLine();
    }
    m_lineDialog.CreateFor(this);
    m_guidance.CreateFor(this);
    RoverWork& w = Work();
    // With a chosen base station the link gets mode 2 and that station's position, converted to
    // GNSS latitude and longitude; otherwise it gets mode 1 with zeros. If the chosen station
    // cannot be read, vrsMode is not called.
    if (Program().vrs) {
        if (w.job.baseChoice == 1) {
            records::BaseStationRec base;
            if (w.job.chosenBase >= 0 && w.ReadBase(w.job.chosenBase, &base) == 0) {
                double lat = 0, lon = 0, h = 0;
                gnsscommon::ToGnssLatLon(Settings().Geo(), gnsscommon::PositionOf(base), &lat, &lon, &h);
                Link().vrsMode(2, lat, lon, h);
            }
        } else {
            Link().vrsMode(1, 0, 0, 0);
        }
    }
    SetTitleText();
    CheckDlgButton(IDC_OBS_TRACKING, Settings().trackingSound ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_OBS_SAVE_POINTS, Settings().savePoints ? BST_CHECKED : BST_UNCHECKED);
    // A bold copy of the dialog's font.
    if (CFont* font = GetFont()) {
        LOGFONT lf{};
        font->GetLogFont(&lf);
        lf.lfWeight = 800;
        // The font is a member because the statics keep only its handle; a local CFont would
        // delete it at the end of the block while they still draw with it.
        if (m_bold.CreateFontIndirect(&lf))
            for (int id : kBoldIds)
                GetDlgItem(id)->SetFont(&m_bold);
    }
    LinkEdits(m_no, IDC_OBS_NO, m_name, IDC_OBS_NAME);
    LinkEdit(m_attribute, IDC_OBS_ATTR, kNoValue, 0, 9999, 4);
    m_types.SubclassDlgItem(IDC_OBS_TYPE, this);
    m_points.SubclassDlgItem(IDC_OBS_POINTS, this);
    m_history.SubclassDlgItem(IDC_OBS_ATTR_HISTORY, this);
    m_history.Load(u"ZokuseiHist");
    m_startEnd.SubclassDlgItem(IDC_OBS_START_END, this);
    m_startEnd.DrawInOwnFont(); // bold, as the position and the base beside it
    // For baselines the start/end button is shown and the attribute controls are hidden.
    if (Quasi()) {
        GetDlgItem(IDC_OBS_START_END)->ShowWindow(SW_SHOW);
        for (int id : {IDC_OBS_ATTR_BUTTON, IDC_OBS_ATTR_HISTORY, IDC_OBS_ATTR, IDC_OBS_ATTR_DROP})
            GetDlgItem(id)->ShowWindow(SW_HIDE);
    }
    // Needs m_startEnd already subclassed, since it sets that button's caption and state.
    SetEndPointNext(false);
    LoadNextPoint();
    FillTypeList();
    m_lastDate = gnsscommon::TodayYmd();
    ShowLabels();
    ShowButtonPage();
    ShowBaseText();
    if (w.job.baseChoice == 1)
        ShowBaseInDiagram();
    // Blanks the fields and marks m_shown as empty, so switching the display before the first
    // position leaves them blank.
    ShowPosition(false, 0, 0, 0, 0);
    ResetInitCheck();
    return TRUE;
}

// The selected base station's point in the diagram.
void ObsScreen::ShowBaseInDiagram() {
    records::BaseStationRec base;
    // Without a chosen or readable base station the diagram is left as it was.
    if (Work().job.chosenBase < 0 || Work().ReadBase(Work().job.chosenBase, &base) != 0)
        return;
    double x = 0, y = 0, e = 0;
    gnsscommon::ToPlaneCoord(Settings().Geo(), gnsscommon::PositionOf(base), &x, &y, &e);
    std::u16string name;
    gnsscommon::GetPointName(base.number, &name);
    m_diagram.SetBasePoint(base.number, name, x, y);
}

// The handle is tested first because visibility can be asked only of a created window. The
// guidance dialog is not counted, so the page buttons still respond while it is open.
bool ObsScreen::ChildShown() const {
    return (m_diagram.GetSafeHwnd() && m_diagram.IsWindowVisible()) ||
           (m_lineDialog.GetSafeHwnd() && m_lineDialog.IsWindowVisible());
}

// Whatever the code, the pick is over and OnGnss may work again. Codes 0 and 1 only bring back the
// line or guidance dialog; 2, 3 and 4 first hand over the picked number as start, end or target.
LRESULT ObsScreen::OnDiagNotify(WPARAM code, LPARAM number) {
    m_pickBusy = false;
    switch (code) {
    case 0:
        m_lineDialog.ShowAgain(true);
        break;
    case 1:
        m_guidance.Show();
        break;
    case 2:
    case 3:
        if (code == 2)
            m_lineDialog.SetStart(static_cast<int32_t>(number));
        else
            m_lineDialog.SetEnd(static_cast<int32_t>(number));
        m_lineDialog.ShowAgain(true);
        break;
    case 4:
        m_guidance.SetTarget(static_cast<int32_t>(number));
        m_guidance.Show();
        break;
    default:
        break;
    }
    return 0;
}

// The survey line's settings were accepted: labels, the diagram's text and figure.
void ObsScreen::SurveyLineChanged() {
    ShowLabels();
    m_diagram.SetLineText(Settings().line.on ? 1 : 0);
    m_diagram.DrawSurveyLine();
}

// Clears only the switch; the start and end points stay in the settings.
void ObsScreen::SurveyLineOff() {
    Settings().line.on = false;
    SurveyLineChanged();
}

// Codes 1 and 2 ask for a start or end point from the diagram. From then on OnGnss drops
// notifications until OnDiagNotify clears m_pickBusy.
LRESULT ObsScreen::OnLineNotify(WPARAM code, LPARAM) {
    if (code == 0) {
        SurveyLineChanged();
    } else if (code == 1 || code == 2) {
        m_pickBusy = true;
        m_diagram.StartPick(code == 1 ? kPickStart : kPickEnd);
    }
    return 0;
}

// Codes 0 and 3 both stop the guiding, but only 3 also removes the target from the diagram. Code 2
// starts it, 1 has the target picked in the diagram, and 4 opens the diagram on behalf of the
// guidance dialog.
LRESULT ObsScreen::OnGuideNotify(WPARAM code, LPARAM target) {
    switch (code) {
    case 0:
        m_guiding = false;
        break;
    case 1:
        m_pickBusy = true;
        m_diagram.StartPick(kPickTarget);
        break;
    case 2: {
        m_guiding = true;
        m_diagram.SetGuidance(1);
        m_diagram.ShowTarget(static_cast<int32_t>(target));
        std::u16string name;
        // OnPosition measures against this copy of the target's coordinates instead of looking the
        // point up again for each position.
        gnsscommon::GetPointXY(static_cast<int32_t>(target), &name, &m_guideX, &m_guideY);
        break;
    }
    case 3:
        m_guiding = false;
        m_diagram.SetGuidance(0);
        m_diagram.EndTarget();
        break;
    case 4:
        m_diagram.SetOpenedFromGuidance(1);
        m_diagram.Show(1);
        break;
    default:
        break;
    }
    return 0;
}

// 0 means that no base applies yet: neither was a station chosen for the job nor a virtual one
// registered on this screen. CurrentBase is asked only in those two cases.
int32_t ObsScreen::BaseNumber() const {
    return Work().job.baseChoice == 1 || m_virtualBase ? Work().CurrentBase() : 0;
}

// The button itself holds the state; there is no separate flag to keep in step with it.
bool ObsScreen::UndoEnabled() const {
    return ::IsWindowEnabled(::GetDlgItem(GetSafeHwnd(), IDC_OBS_UNDO)) != FALSE;
}

void ObsScreen::EnableUndo(bool on) {
    GetDlgItem(IDC_OBS_UNDO)->EnableWindow(on ? TRUE : FALSE);
}

void ObsScreen::LoadNextPoint() {
    int32_t number = 0;
    std::u16string name;
    GetNextPoint(0, &number, &name);
    // A number below 1 is shown as kNoValue, while the name is still filled in.
    m_no.SetPnonm(number < 1 ? kNoValue : number, name.c_str());
}

// The job's indirect setting counts only together with VRS; without VRS the screen works with
// single points.
bool ObsScreen::Quasi() const {
    return Program().vrs && Work().job.indirect != 0;
}

// Flag, caption and button state change together here; writing m_endPointNext alone would leave
// the button announcing the other end.
void ObsScreen::SetEndPointNext(bool end) {
    m_endPointNext = end;
    m_startEnd.SetWindowText(end ? u"終点観測" : u"始点観測");
    m_startEnd.SetState(end ? 3 : 4);
}

void ObsScreen::OnStartEnd() {
    SetEndPointNext(!m_endPointNext);
}

// Indexes 0 to 2 come from the tables; from 3 on the remeasurement number is index - 2, so index 4
// reads 再測2. This is the same numbering as in TypeOfIndex.
std::u16string ObsScreen::TypeText(int index) const {
    const char16_t* const point[] = {u"観測", u"検測", u"点検"};
    const char16_t* const quasi[] = {u"往路(→)", u"(←)復路", u"復路(→)"};
    if (index < 3)
        return (Quasi() ? quasi : point)[index];
    return format(Quasi() ? u"再測%d(→)" : u"再測%d", index - 2);
}

// Entries are added in index order, because the position in the list is the type index. The first
// four are always there; further remeasurements reach one beyond MaxRemeasure, up to 5. With
// MaxRemeasure at 2, n = 2 and n = 3 pass and add 再測2 and 再測3.
void ObsScreen::FillTypeList() {
    m_types.ResetContent();
    for (int i = 0; i < 4; ++i)
        m_types.AddString(TypeText(i).c_str());
    // The further remeasurements as far as the base station's observations went.
    for (int n = 2; n <= 5 && Work().MaxRemeasure() >= n - 1; ++n)
        m_types.AddString(TypeText(n + 2).c_str());
    // Back at type 0 the point is typed in, so the point list is emptied and the edits return.
    m_types.SetCurSel(0);
    m_currentType = 0;
    m_points.ResetContent();
    ShowPointEntry(true);
}

// Shows either the number and name edits or the point list, never both.
void ObsScreen::ShowPointEntry(bool edits) {
    const int show = edits ? SW_SHOW : SW_HIDE;
    for (int id : {IDC_OBS_NO, IDC_OBS_NAME, IDC_OBS_NO_LABEL})
        GetDlgItem(id)->ShowWindow(show);
    GetDlgItem(IDC_OBS_POINTS)->ShowWindow(edits ? SW_HIDE : SW_SHOW);
}

void ObsScreen::ShowLabels() {
    constexpr int planeFields[] = {IDC_OBS_X, IDC_OBS_Y};
    constexpr int latLonFields[] = {IDC_OBS_LAT, IDC_OBS_LON};
    ShowCoordinateKind(*this, Settings().planeDisplay != 0, IDC_OBS_LABEL1, planeFields, latLonFields);
    // These captions must match what OnPosition puts into value1 and value2: with the line on, the
    // distance from the line comes first and the distance from its start second.
    const bool line = Settings().line.on;
    SetDlgItemText(IDC_OBS_DIST1_LABEL, line ? u"測線からの距離" : u"基準局点間距離");
    SetDlgItemText(IDC_OBS_DIST2_LABEL, line ? u"始点からの距離" : u"前点からの距離");
}

void ObsScreen::ShowButtonPage() {
    if (m_page == 1) {
        // Enables each button again, because page 2 may have left some of them disabled.
        for (int i = 0; i < 6; ++i) {
            SetDlgItemText(IDC_OBS_PAGE + i, kPage1[i]);
            GetDlgItem(IDC_OBS_PAGE + i)->EnableWindow(TRUE);
        }
        return;
    }
    // A function that does not apply gets an empty caption, and OnPageButton ignores a button
    // without text. The caption therefore decides whether a click does anything.
    const bool dials = Settings().DeviceDials();
    // Moving the reference point is a service of the first correction provider.
    const bool move = Program().vrs && GetVrsServer() == 0;
    SetDlgItemText(IDC_OBS_PAGE, u"P1→");
    SetDlgItemText(IDC_OBS_B1, u"再初期化");
    SetDlgItemText(IDC_OBS_B2, dials ? u"通話接続" : u"");
    SetDlgItemText(IDC_OBS_B3, dials ? u"通話切断" : u"");
    SetDlgItemText(IDC_OBS_B4, move ? u"移動" : u"");
    SetDlgItemText(IDC_OBS_B5, u"測線設定");
    // Without the receiver only a caster can be called, and nothing moved.
    const bool connected = Link().getConnect() != 0;
    const BOOL phone = connected || Settings().DeviceIsNtrip() ? TRUE : FALSE;
    GetDlgItem(IDC_OBS_B2)->EnableWindow(phone);
    GetDlgItem(IDC_OBS_B3)->EnableWindow(phone);
    GetDlgItem(IDC_OBS_B4)->EnableWindow(connected ? TRUE : FALSE);
}

// Shows number and name, such as 12：name, or nothing when BaseNumber gives 0. m_baseShown follows
// the text and is one of the conditions of the tracking sound.
void ObsScreen::ShowBaseText() {
    const int32_t number = BaseNumber();
    std::u16string text;
    if (number != 0) {
        std::u16string name;
        gnsscommon::GetPointName(number, &name);
        text = format(u"%ld：", static_cast<long>(number)) + name;
    }
    SetDlgItemText(IDC_OBS_BASE, text.c_str());
    m_baseShown = !text.empty();
}

void ObsScreen::ShowCheckProgress() {
    SetDlgItemText(IDC_OBS_CHECK_STEP, m_checkSecond ? u"2/2" : u"1/2");
}

// Puts the initialisation check back to 1/2 and unarmed. The stop button is visible when the check
// is on, but stays disabled until OnGnss receives code 301.
void ObsScreen::ResetInitCheck() {
    m_checkArmed = false;
    m_checkSecond = false;
    ShowCheckProgress();
    const int show = Settings().check.initCheck ? SW_SHOW : SW_HIDE;
    GetDlgItem(IDC_OBS_CHECK_STOP)->ShowWindow(show);
    GetDlgItem(IDC_OBS_CHECK_STEP)->ShowWindow(show);
    GetDlgItem(IDC_OBS_CHECK_STOP)->EnableWindow(FALSE);
}

// The plane coordinates and distances come from the arguments, but latitude, longitude and height
// are worked out from m_pos, so with have set m_pos must hold a position.
void ObsScreen::ShowPosition(bool have, double x, double y, double value1, double value2) {
    const int ids[] = {IDC_OBS_X,      IDC_OBS_Y,     IDC_OBS_LAT,  IDC_OBS_LON,
                       IDC_OBS_HEIGHT, IDC_OBS_DIST1, IDC_OBS_DIST2};
    // Kept so that OnDisplaySwitch can repeat the display without waiting for the next position.
    m_shown = {have, x, y, value1, value2};
    if (!have) {
        for (int id : ids)
            SetDlgItemText(id, u"");
        return;
    }
    const auto geo = Settings().Geo();
    double dlat = 0, dlon = 0, dh = 0;
    gc_GnssToDatum(geo.datum, m_pos.lat, m_pos.lon, m_pos.height, &dlat, &dlon, &dh);
    double px = 0, py = 0, elevation = 0;
    gc_GnssToPlane(geo.datum, geo.zone, m_pos.lat, m_pos.lon, m_pos.height, &px, &py, &elevation);
    // With this geoid setting the elevation is taken from the datum position and replaces the one
    // from the plane conversion.
    if (Settings().geoid == 1)
        gc_Elevation(dlat, dlon, dh, &elevation);
    SetDlgItemText(IDC_OBS_X, gnsscommon::FormatFixed(x, 3).c_str());
    SetDlgItemText(IDC_OBS_Y, gnsscommon::FormatFixed(y, 3).c_str());
    SetDlgItemText(IDC_OBS_LAT, gnsscommon::FormatLatLon(gc_DegToPacked(&dlat)).c_str());
    SetDlgItemText(IDC_OBS_LON, gnsscommon::FormatLatLon(gc_DegToPacked(&dlon)).c_str());
    const double height = Settings().planeDisplay ? elevation : dh;
    SetDlgItemText(IDC_OBS_HEIGHT, gnsscommon::FormatFixed(height, 3).c_str());
    SetDlgItemText(IDC_OBS_DIST1, format(u"%.3f", value1).c_str());
    SetDlgItemText(IDC_OBS_DIST2, format(u"%.3f", value2).c_str());
}

// While a pick is pending or the line dialog is visible, notifications are dropped, not queued,
// whatever their code.
LRESULT ObsScreen::OnGnss(WPARAM code) {
    if (m_pickBusy || (m_lineDialog.GetSafeHwnd() && m_lineDialog.IsWindowVisible()))
        return 0;
    switch (code) {
    case 1:
    case 2:
        // The enabled state of the page 2 buttons depends on the connection, so it is worked out
        // again here.
        ShowButtonPage();
        break;
    case 101:
    case 103:
        Work().job.connected = code == 101 ? 1 : 0;
        break;
    case 301:
        // OnNetworkBase sets this count back to 0 when it registers a new base.
        ++m_fixCount;
        // Arms the check and shows its controls again, since OnAbandonCheck may have hidden them.
        if (Settings().check.initCheck) {
            GetDlgItem(IDC_OBS_CHECK_STOP)->ShowWindow(SW_SHOW);
            GetDlgItem(IDC_OBS_CHECK_STOP)->EnableWindow(TRUE);
            GetDlgItem(IDC_OBS_CHECK_STEP)->ShowWindow(SW_SHOW);
            ShowCheckProgress();
            m_checkArmed = true;
        }
        break;
    case 12:
    case 321:
        OnPosition(code);
        break;
    case 311:
        OnNetworkBase();
        break;
    case 322:
        AcceptRecordRequest();
        break;
    default:
        break;
    }
    return 0;
}

// Serves both the live position (code 12) and the one to be stored (code 321). If a recording is
// busy or m_pos cannot be updated, neither is handled.
void ObsScreen::OnPosition(WPARAM code) {
    if (m_recordBusy)
        return;
    if (!m_pos.Update())
        return;
    const double lat = m_pos.lat, lon = m_pos.lon, h = m_pos.height;
    const auto geo = Settings().Geo();
    double x = 0, y = 0, elevation = 0;
    gc_GnssToPlane(geo.datum, geo.zone, lat, lon, h, &x, &y, &elevation);
    double baseDistance = 0, prevDistance = 0;
    double blat = 0, blon = 0, bh = 0;
    // Without a base position the distance stays 0, and the distance warning below is given that 0
    // too.
    if (Link().getBase(&blat, &blon, &bh) == 0)
        baseDistance = SlopeDistance(geo.datum, blat, blon, bh, lat, lon, h);
    if (m_prevKnown)
        prevDistance = SlopeDistance(geo.datum, m_prevLat, m_prevLon, m_prevHeight, lat, lon, h);
    if (m_overDistance.Step(Settings().check.distWarn != 0, baseDistance, Settings().check.distLimit))
        SoundBeep(7, 1);
    double value1 = baseDistance, value2 = prevDistance, remaining = 0;
    std::u16string word;
    // The survey line takes precedence over guiding; with both on, no guidance values are
    // computed.
    const SurveyLine& line = Settings().line;
    if (line.on) {
        std::u16string name;
        double sx = 0, sy = 0, ex = 0, ey = 0;
        gnsscommon::GetPointXY(line.start, &name, &sx, &sy);
        gnsscommon::GetPointXY(line.end, &name, &ex, &ey);
        // Mind the order of the outputs: the distance along the line goes to value2 and the one
        // across it to value1. For a line from (0, 0) to (100, 0) and a position at (30, 2),
        // value2 is 30 and value1 is 2 in size.
        gnsscommon::InverseLineTransform(sx, sy, ex, ey, x, y, &value2, &value1);
    } else if (m_guiding) {
        // Position minus target: at X 105 with the target at 100 the difference is +5, so a
        // positive value means the target lies behind in X.
        value1 = x - m_guideX;
        value2 = y - m_guideY;
        word = gnsscommon::DirectionWord(value1, value2);
        double direction = 0;
        Calc_larecsub(x, y, m_guideX, m_guideY, &remaining, &direction);
        Calc_marrtn(3, 1, &remaining);
        m_guidance.ShowValues(value1, value2, remaining, word);
    }
    ShowPosition(true, x, y, value1, value2);
    m_diagram.UpdatePosition(x, y, value1, value2, remaining, word);
    // Only live positions give the tracking sound and they end here; code 321 goes on to the
    // storing below.
    if (code != 321) {
        switch (TrackingSoundOf(m_baseShown, IsDlgButtonChecked(IDC_OBS_TRACKING) == BST_CHECKED, line.on,
                                value1, line.left, line.right)) {
        case TrackingSound::SystemBeep:
            MessageBeep(0xFFFFFFFF);
            break;
        case TrackingSound::Tracking:
            SoundBeep(1, 0);
            break;
        case TrackingSound::None:
            break;
        }
        return;
    }
    // For types other than 0 the selected list item may already be done; the recording is then
    // switched off and nothing is stored.
    if (m_types.GetCurSel() != 0 && SelectedItemDone()) {
        Link().recOff();
        return;
    }
    StoreObservation();
}

// Does nothing while the diagram or the line dialog is visible. Button 0 only turns the page; the
// meaning of 1 to 5 depends on m_page.
void ObsScreen::OnPageButton(UINT id) {
    if (ChildShown())
        return;
    const int button = static_cast<int>(id) - IDC_OBS_PAGE;
    if (button == 0) {
        m_page = m_page == 1 ? 2 : 1;
        ShowButtonPage();
        return;
    }
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    if (text.IsEmpty())
        return;
    RoverWork& w = Work();
    if (m_page == 1) {
        switch (button) {
        case 1:
            // Switched off before leaving, so SaveSurveyLine in OnDestroy finds the line off.
            if (Settings().line.on)
                SurveyLineOff();
            Link().recOff();
            EndScreen();
            return;
        case 2:
            // The recording is stopped and the GNSS window paused while the settings dialog is
            // open. recParam is called before the pause ends, whatever the dialog returned.
            Link().recOff();
            Link().pauseWin(1);
            GnssprefsSet();
            Link().recParam();
            Link().pauseWin(0);
            return;
        case 3: {
            Link().recOff();
            Link().pauseWin(1);
            // Compared after the dialog: an unchanged count leaves the selected type and point
            // alone.
            const int before = w.ObservationCount();
            InspectDialog(this).DoModal();
            Link().pauseWin(0);
            // Deletions there can take away what the current type observes: back to type 0.
            if (w.ObservationCount() != before) {
                FillTypeList();
                if (!Quasi())
                    GetDlgItem(IDC_OBS_SAVE_POINTS)->ShowWindow(SW_SHOW);
            }
            return;
        }
        case 4:
            // 0 marks an opening from this page; OnGuideNotify passes 1 when the guidance dialog
            // asks for the diagram.
            m_diagram.SetOpenedFromGuidance(0);
            m_diagram.Show(1);
            return;
        case 5:
            Link().recOff();
            // Guidance would get no values while the line is on, because OnPosition handles the
            // line first. Declining keeps the line and does not open the guidance, but the
            // recording is already off.
            if (Settings().line.on) {
                if (Box(u"測線機能をOFFにします。\nよろしいですか？", u"変更確認",
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
                    return;
                SurveyLineOff();
            }
            m_guidance.Show();
            return;
        default:
            Link().recOff();
            return;
        }
    }
    switch (button) {
    case 1:
        Link().pauseWin(1);
        Link().recOff();
        // 0 means the restart was accepted. Only then does the check begin again at 1/2 and undo
        // become unavailable; otherwise the screen stays as it is.
        if (Link().roverRestart(1) == 0) {
            if (Settings().check.initCheck)
                ResetInitCheck();
            EnableUndo(false);
        }
        Link().pauseWin(0);
        return;
    case 2:
    case 3: {
        const bool connect = button == 2;
        // For NTRIP the result is known at once and sets job.connected here. For a dialled device
        // this branch leaves it alone, and OnGnss sets it on codes 101 and 103.
        if (Settings().DeviceIsNtrip()) {
            if (Link().ntripConnect(GetSafeHwnd(), connect ? 1 : 0) == 0)
                w.job.connected = connect ? 1 : 0;
        } else if (connect) {
            Link().dialup();
        } else {
            Link().dialcut();
        }
        return;
    }
    case 4:
        Link().recOff();
        // A chosen base station is not moved by the network; the button leads to another page
        // instead.
        if (w.job.baseChoice == 1) {
            Nav(kNavAlt);
            return;
        }
        // Tested before the move, because a new reference point takes up another base: with 9 in
        // use one more is allowed, with 10 the move is refused.
        if (w.BaseUseCount() > 9) {
            Box(u"本作業記録データ内で使用できる\n基準局のデータ数を超えますので、\n仮想基準点の自動算出機能"
                u"は使用\n"
                u"できません。\n新しい作業記録で作業を行ってくだ\nさい。",
                u"エラー", MB_ICONHAND);
            return;
        }
        Link().pauseWin(1);
        // After a successful move the old virtual base no longer applies. BaseNumber gives 0 until
        // OnNetworkBase has registered the next one.
        if (Link().vrsMove() == 0) {
            SetDlgItemText(IDC_OBS_BASE, u"");
            m_baseShown = false;
            m_virtualBase = false;
            ResetInitCheck();
            EnableUndo(false);
        }
        Link().pauseWin(0);
        return;
    case 5:
        Link().recOff();
        m_lineDialog.ShowAgain(false);
        return;
    default:
        Link().recOff();
        return;
    }
}

// The network reported the reference point it computes the corrections for: register it as
// the base station of the observations that follow.
void ObsScreen::OnNetworkBase() {
    // With a chosen base station the reported reference point is ignored.
    if (Work().job.baseChoice == 1)
        return;
    double lat = 0, lon = 0, h = 0;
    // Only this service asks whether the distance to the reference point is acceptable. Declining
    // here, or cancelling the registration below, ends the screen, so no observation goes on
    // without a base.
    if (GetVrsService() == 1 && Link().getBase(&lat, &lon, &h) == 0) {
        const double distance =
            m_pos.known ? SlopeDistance(Settings().datum, lat, lon, h, m_pos.lat, m_pos.lon, m_pos.height)
                        : 0.0;
        if (Box(format(u"現在位置から電子基準点まで\n約%.0fm離れています。\n利用しますか？", distance),
                u"確認", MB_OKCANCEL | MB_ICONINFORMATION) == IDCANCEL) {
            EndScreen();
            return;
        }
    }
    VrpRegisterDialog dialog(this);
    if (dialog.DoModal() != IDOK) {
        EndScreen();
        return;
    }
    // Must be set before ShowBaseText, which would otherwise get 0 from BaseNumber and show no
    // base.
    m_virtualBase = true;
    LoadNextPoint();
    m_fixCount = 0;
    ShowBaseText();
    if (GetVrsService() == 0)
        ShowBaseInDiagram();
}

void ObsScreen::EndScreen() {
    Nav(kNavEnd);
}

void ObsScreen::OnDisplaySwitch() {
    Settings().planeDisplay = Settings().planeDisplay ? 0 : 1;
    ShowLabels();
    // The height under its new label: the elevation or the ellipsoidal height.
    ShowPosition(m_shown.have, m_shown.x, m_shown.y, m_shown.value1, m_shown.value2);
}

void ObsScreen::OnTrackingSound() {
    Settings().trackingSound = IsDlgButtonChecked(IDC_OBS_TRACKING) == BST_CHECKED ? 1 : 0;
}

void ObsScreen::OnSavePoints() {
    Settings().savePoints = IsDlgButtonChecked(IDC_OBS_SAVE_POINTS) == BST_CHECKED ? 1 : 0;
}

// Stops the current check only; the setting stays on, so the next code 301 shows the controls and
// arms the check again.
void ObsScreen::OnAbandonCheck() {
    GetDlgItem(IDC_OBS_CHECK_STOP)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_OBS_CHECK_STEP)->ShowWindow(SW_HIDE);
    m_checkArmed = false;
    m_checkSecond = false;
    ShowCheckProgress();
}

void ObsScreen::OnAttributeList() {
    Link().pauseWin(1);
    Link().recOff();
    const int shown = m_attribute.GetVal();
    // The selection dialog is given 0 for an empty field. The field changes only when the dialog
    // returns 0.
    int code = shown == kNoValue ? 0 : shown;
    if (JZokuseiFileSelect(&code) == 0)
        m_attribute.SetVal(code);
    Link().pauseWin(0);
}

void ObsScreen::OnAttributeDrop() {
    const int shown = m_attribute.GetVal();
    int select = -1;
    if (shown != kNoValue) {
        // The history entries begin with the code padded to four places, so 25 is looked up as two
        // blanks and 25. Padding keeps it from matching 250. The first match is selected; -1
        // selects nothing.
        const std::u16string prefix = format(u"%4d", shown);
        for (size_t i = 0; i < m_history.Items().size(); ++i)
            if (m_history.Items()[i].starts_with(prefix)) {
                select = static_cast<int>(i);
                break;
            }
    }
    m_history.SetCurSel(select);
    m_history.ShowWindow(SW_SHOW);
    m_history.ShowDropDown(TRUE);
}

void ObsScreen::OnAttributeChosen() {
    const int row = m_history.GetCurSel();
    // The list is hidden again even when nothing valid was selected.
    m_history.ShowWindow(SW_HIDE);
    if (row < 0 || static_cast<size_t>(row) >= m_history.Items().size())
        return;
    const std::u16string& text = m_history.Items()[static_cast<size_t>(row)];
    // Only the leading number matters: atoi skips the blanks in front and stops at the first
    // character that is not a digit.
    m_attribute.SetVal(std::atoi(std::string(text.begin(), text.end()).c_str()));
}

// 0 stands for no attribute, so the field is emptied rather than left showing 0.
void ObsScreen::OnAttributeLeft() {
    if (m_attribute.GetVal() == 0)
        m_attribute.SetVal(kNoValue);
}

void ObsScreen::OnSearch() {
    SearchPoint();
}

void ObsScreen::OnUndo() {
    Undo();
}

// Saves the survey line however the screen is closed, before the base class handles the
// destruction.
void ObsScreen::OnDestroy() {
    SaveSurveyLine();
    RoverPage::OnDestroy();
}

} // namespace olza::kinobs
