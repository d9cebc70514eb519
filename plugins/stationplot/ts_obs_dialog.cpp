/*
 * Runs the sighting panel through one station set-up: the backsight first, then numbered points,
 * with m_count at 0 meaning the backsight is still due. Start resumes a held station or begins a
 * new one, and instrument events then fill the distance field or post WM_TSRECORD, which leads
 * through OnRecord and Record to Store. A stored sighting advances m_count, and the captions and
 * control states are derived from it again. The plugin state shares the station, the backsight
 * reading and the activity flags with the other dialogs, and post_event hands control over when
 * this panel hides.
 */
#include "plugins/stationplot/ts_obs_dialog.h"

#include "libs/tableprefs/observation_area.h"
#include "plugins/stationplot/plugin_state.h"
#include "plugins/stationplot/stationplot_resource.h"
#include "plugins/stationplot/turn_point_dialog.h"

#include "common/records/table_records.h"
#include "libs/formkit/field_text.h"
#include "libs/formkit/message_box.h"
#include "libs/formkit/work_area_width.h"
#include "libs/geopane/geopane_window.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "libs/tablestore/tablestore.h"
#include "libs/tslink/tslink.h"
#include "outside/attrkit/attrkit.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/metrics.h"
#include "platform/user/queue.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace olza::stationplot {
namespace {

constexpr int kSharedSettings = 99999;
// Bounds both the loading in OnInitDialog and the saving in OnDestroy, so the keys run from Fs0 to
// Fs4.
constexpr int kHeightHistory = 5;

// Both line flags 0xFF: the connecting and radial lines follow the settings.
constexpr int kLinesFromSettings = 0xFFFF;

// Calc_secdms converts in place, so the whole seconds are copied into a double first.
double dms_of(int arcsec) {
    double v = arcsec;
    Calc_secdms(&v);
    return v;
}

// Rounds to the nearest second because the conversion may land just below a whole number:
// 323999.9999 gives 324000, where a plain cast would give 323999.
int arcsec_of(double dms) {
    Calc_dmssec(&dms);
    return static_cast<int>(std::lround(dms));
}

std::u16string history_key(int i) {
    return format(u"Fs%d", i);
}

} // namespace

BEGIN_MESSAGE_MAP(TsObsDialog, TDialog)
ON_MESSAGE(WM_TSRECORD, OnRecord)
ON_WM_DESTROY()
END_MESSAGE_MAP()

TsObsDialog::TsObsDialog(CWnd* owner, TsObsTabDialog* tab) : TDialog(IDD_SP_OBSERVE, owner), m_tab(tab) {}

BOOL TsObsDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_menu.LoadMenu(IDR_SP_AUX_MENU);
    const PluginState& s = plugin();
    LinkEdit(m_instrumentHeight, IDC_SP_INSTRUMENT_HEIGHT, s.lastInstrumentHeight, 0.0, 9.999, 3, 1);
    LinkCombo(m_targetHeight, IDC_SP_TARGET_HEIGHT, s.lastTargetHeight, -9.999, 99.999, 3, 2);
    LinkEdit(m_attribute, IDC_SP_ATTRIBUTE, formkit::k_no_int, 0, 9999, 4);
    LinkEdit(m_distance, IDC_SP_DISTANCE, formkit::k_no_double_shown, 0.0, 9999.999, 3, 4);
    for (int i = 0; i < kHeightHistory; ++i) {
        WCHAR text[64]{};
        // A zero return means the key was found; missing entries are skipped and the loop goes on
        // to the next key.
        if (GetAppJkn(kSharedSettings, history_key(i).c_str(), text) == 0)
            m_targetHeight.AddString(text);
    }
    m_autoRecord = 0;
    WCHAR text[32]{};
    m_direction = GetCmdJkn(u"AngDir", text) == 0 ? _wtoi(text) : 0;
    // The larger screen dimension, in pixels, serves as the length of the direction line.
    // FollowDirection converts it to map units at each update, so the line keeps its screen length
    // when the map scale changes.
    const int w = GetSystemMetrics(SM_CXFULLSCREEN), h = GetSystemMetrics(SM_CYFULLSCREEN);
    m_lineLength = w > h ? w : h;
    plugin().observationActive = 0;
    formkit::SpanWorkAreaWidth(*this);
    return TRUE;
}

bool TsObsDialog::Start() {
    PluginState& s = plugin();
    m_count = 0;
    bool resumed = false;
    // A held station brings back what Record last saved: the point numbers, both heights, the
    // sighting count and the backsight reading. The reading comes from the whole-second field, the
    // same unit that FollowDirection subtracts, and not from the converted one beside it.
    if (HeiDbChkBs() != 0) {
        records::StationRecord station{};
        records::SightRecord sight{};
        HeiDbGetBs(&station);
        HeiDbGetSj(&sight);
        s.stationNo = station.stationNo;
        s.backsightNo = station.backsightNo;
        s.backsightReading = station.backsightReadingSecond;
        m_instrumentHeight.SetVal(sight.instrumentHeight);
        m_targetHeight.SetVal(sight.targetHeight);
        m_count = sight.sightings;
        resumed = true;
    } else {
        s.backsightReading = 0;
    }
    // A held station whose points have left the map would reduce every sighting from (0, 0).
    if (!orient()) {
        ::TMessageBox(m_hWnd, u"器械点または後視点が地図にありません。\n器械点を指示してください。", u"確認",
                      MB_OK | MB_ICONEXCLAMATION);
        m_count = 0;
        s.observationActive = 0;
        post_event(0);
        return false;
    }
    // Only a resumed set-up is active at once, since its backsight is already measured. A new one
    // becomes active in Record, once the backsight has been stored.
    if (resumed) {
        TSLINKSetBackSight(s.backsightReading);
        s.observationActive = 1;
        post_button_state(1);
        // The panel lies over the top of the map, where a fit to the whole map may have put the
        // station or the points sighted from it: the map is fitted again below the panel.
        RECT panel{};
        GetWindowRect(&panel);
        MapWin_DrwAllBelow(panel.bottom);
    } else {
        // The panel lies over the top of the map, where the backsight it asks for may have been
        // picked: the map's centre, below the panel, shows it.
        MapWin_Pan(s.backsightX, s.backsightY);
    }
    ShowCaptions();
    ShowControlStates();
    if ((TSLINKGetAngleFace() & 0xFFFF) == 1)
        TSLINKReverseVAngle();
    DirectionLine(m_direction != 0);
    return true;
}

// The number shown is the point about to be sighted, not the points done: after the backsight
// m_count is 1 and the caption announces point 1. The minimised tab gets the short form, so both
// windows must be updated together.
void TsObsDialog::ShowCaptions() {
    if (m_count == 0) {
        SetWindowText(u"後視点を観測してください。");
        m_tab->SetWindowText(u"後視点");
    } else {
        SetWindowText(format(u"視準点を観測してください。(%d点目)", m_count).c_str());
        m_tab->SetWindowText(format(u"%d点目", m_count).c_str());
    }
}

// Resets the controls for the next sighting, called after each stored one as well as from Start.
// The instrument height can be edited only before the backsight, so one value holds for the whole
// station. The measure box is set again each time, so a box the surveyor cleared for one point
// comes back checked for the next.
void TsObsDialog::ShowControlStates() {
    const bool backsight = m_count == 0;
    CheckDlgButton(IDC_SP_MEASURE, backsight ? BST_UNCHECKED : BST_CHECKED);
    if (backsight)
        m_attribute.SetVal(9998);
    else
        m_attribute.SetVal(formkit::k_no_int);
    m_attribute.EnableWindow(!backsight);
    for (int id : {IDC_SP_AUX, IDC_SP_ATTRIBUTE_PICK, IDC_SP_SET_UP, IDC_SP_MINIMISE})
        GetDlgItem(id)->EnableWindow(!backsight);
    m_instrumentHeight.EnableWindow(backsight);
    // CheckDlgButton sends no click notification, so the distance field has to be brought into
    // line with the box here.
    FollowMeasureBox();
}

// An enabled, empty distance field is what event 41 takes as a request to measure before
// recording. With the box cleared the field holds 0.0 and is disabled, so the same event records
// the angles at once.
void TsObsDialog::FollowMeasureBox() {
    if (IsDlgButtonChecked(IDC_SP_MEASURE) == BST_CHECKED) {
        m_distance.SetVal(formkit::k_no_double_shown);
        m_distance.EnableWindow(TRUE);
    } else {
        m_distance.SetVal(0.0);
        m_distance.EnableWindow(FALSE);
    }
}

void TsObsDialog::OnInstrumentEvent(int code, int) {
    PluginState& s = plugin();
    switch (code) {
    case 10:
        if (m_direction != 0 && m_count > 0)
            FollowDirection();
        return;
    case 22:
        // Distance data that arrives without a pending request is ignored, so it cannot overwrite
        // a value already in the field.
        if (s.distanceRequested == 0)
            return;
        m_distance.SetVal(TSLINKGetDistData(4));
        // When event 41 started the measurement, the first distance ends the request and leads
        // straight to recording. The lParam packs the angle items: (28 << 16) | 1 makes Record
        // read horizontal item 1 and vertical item 28. Posting lets this handler return before any
        // message box opens.
        if (m_autoRecord != 0) {
            m_distance.SetVal(TSLINKGetDistData(29));
            s.distanceRequested = 0;
            PostMessage(WM_TSRECORD, 0, (28 << 16) | 1);
        }
        return;
    case 40:
        if (!m_distance.IsWindowEnabled())
            return;
        // Event 40 measures without recording: the request stays pending, so further distance
        // events keep refreshing the field.
        m_autoRecord = 0;
        TSLINKStartDist();
        s.distanceRequested = 1;
        return;
    case 41:
        // Measures first only if a distance is wanted and none is there yet; a value already in
        // the field is recorded as it stands.
        if (m_distance.IsWindowEnabled() && m_distance.IsNull()) {
            m_autoRecord = 1;
            TSLINKStartDist();
            s.distanceRequested = 1;
        } else {
            s.distanceRequested = 0;
            PostMessage(WM_TSRECORD, 0, 0);
        }
        return;
    case 70:
        if (m_distance.IsWindowEnabled())
            m_distance.SetVal(TSLINKGetDistData(21));
        // Here the angles are items 19 and 20, to go with distance item 21 set just before.
        PostMessage(WM_TSRECORD, 0, (20 << 16) | 19);
        return;
    default:
        return;
    }
}

LRESULT TsObsDialog::OnRecord(WPARAM, LPARAM lParam) {
    PluginState& s = plugin();
    // Record can open message boxes, whose message loop may deliver another posted WM_TSRECORD.
    // The flag drops that second request, so one sighting is not recorded inside another. It is
    // set and cleared here, outside Record, so that Record's early returns cannot leave it set.
    if (s.recordingBusy != 0)
        return 0;
    s.recordingBusy = 1;
    if (lParam == 0)
        Record(1, 3);
    else
        Record(static_cast<int>(lParam & 0xFFFF), static_cast<int>((lParam >> 16) & 0xFFFF));
    s.recordingBusy = 0;
    return 0;
}

// Takes one sighting from the instrument to the table. Nothing counts until Store succeeds: on a
// refusal or failure m_count and the captions stay as they were and the same sighting can be
// repeated. Empty height and attribute fields are read as 0.
void TsObsDialog::Record(int horizontalItem, int verticalItem) {
    PluginState& s = plugin();
    TSLINKStopDist();
    const int h = TSLINKGetAngleData(horizontalItem);
    const int v = TSLINKXchgV0Dir(TSLINKGetAngleData(verticalItem));
    const double hDms = dms_of(h), vDms = dms_of(v);

    const double ih = m_instrumentHeight.IsNull() ? 0.0 : m_instrumentHeight.GetVal();
    const double th = m_targetHeight.IsNull() ? 0.0 : m_targetHeight.GetVal();
    const int attribute = m_attribute.IsNull() ? 0 : m_attribute.GetVal();
    bool withDistance = IsDlgButtonChecked(IDC_SP_MEASURE) == BST_CHECKED;
    double sd = 0.0;
    // An empty field overrides a checked box: the sighting is stored as angles only, with a
    // distance of 0.
    if (m_distance.IsNull())
        withDistance = false;
    else
        sd = m_distance.GetVal();

    // Coordinates can be worked out only with a distance, and only after the backsight has given
    // the directions their reference, so other sightings skip the area check.
    if (m_count > 0 && withDistance) {
        double x = 0, y = 0, z = 0;
        HeiDbComp_XYZ(ih, th, hDms, vDms, sd, &x, &y, &z);
        if (!tableprefs::inside_observation_area(x, y) &&
            ::TMessageBox(m_hWnd, u"観測領域を超えたデータです。\nデータを登録しますか？", u"確認",
                          MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return;
    }
    TSLINKSetFrontPointAngle(arcsec_of(hDms), TSLINKXchgV0Dir(arcsec_of(vDms)));
    s.lastInstrumentHeight = ih;
    s.lastTargetHeight = th;
    const char kind = m_count == 0 ? 0 : 1;
    if (kind == 0)
        HeiDbInit();
    if (!Store(kind, ih, th, withDistance, attribute, hDms, vDms, withDistance ? sd : 0.0))
        return;
    TSLINKPlaySound(1);
    // The raw reading in seconds is kept only after the backsight is stored; later directions are
    // measured from it.
    if (m_count == 0) {
        s.backsightReading = h;
        TSLINKSetBackSight(h);
    }
    ++m_count;
    ShowCaptions();
    ShowControlStates();
    if (kind == 0) {
        // Saved once per set-up, right after the backsight, with the reading in both units; Start
        // takes the whole-second one when it resumes.
        records::StationRecord station{};
        station.stationNo = s.stationNo;
        station.backsightNo = s.backsightNo;
        station.backsightReading = hDms;
        station.backsightReadingSecond = h;
        HeiDbPutBs(&station);
        s.observationActive = 1;
        post_button_state(1);
    }
    // Written after every stored sighting, with m_count already advanced, so a resumed panel asks
    // for the next point and not the last one again.
    records::SightRecord sight{};
    sight.instrumentHeight = ih;
    sight.targetHeight = th;
    sight.sightings = m_count;
    HeiDbPutSj(&sight);
}

// A failed write, or a sighting the map cannot place, is told: the surveyor must know the
// observation is not on the map.
bool TsObsDialog::Store(char kind, double ih, double th, bool withDistance, int attribute, double h, double v,
                        double sd) {
    const PluginState& s = plugin();
    const int rc = HeiDbPutTs(1, kind, s.stationNo, s.backsightNo, 0, ih, th, withDistance ? 1 : 0, attribute,
                              h, v, sd, kLinesFromSettings);
    if (rc == -1)
        ::TMessageBox(m_hWnd, u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。",
                      u"書き込みエラー", MB_OK | MB_ICONHAND);
    else if (rc == -2)
        ::TMessageBox(m_hWnd,
                      u"自動で付ける点番号に空きがありません。\n登録開始Noを変更してから観測してください。",
                      u"書き込みエラー", MB_OK | MB_ICONHAND);
    else if (rc == 1)
        // Recorded, but with no direction from the station to the backsight the point cannot be
        // placed: without a word the surveyor would go on sighting points that never appear.
        ::TMessageBox(m_hWnd,
                      u"器械点と後視点の座標が同じため、\n観測点を地図に配置できません。\n器械点を設置し直し"
                      u"てください。",
                      u"観測エラー", MB_OK | MB_ICONHAND);
    // Any result other than 0 keeps Record from advancing, including codes that have no message
    // above.
    return rc == 0;
}

// Switching on anchors a rubber line at the station and draws a temporary line from the station to
// the backsight. Switching off deletes all temporary map items, not just that line.
void TsObsDialog::DirectionLine(bool on) {
    if (!on) {
        MapdbMvPnt_End();
        MapdbTmp_DelAll();
        return;
    }
    const PluginState& s = plugin();
    MapdbMvPnt_Stt(5, 1, 0);
    MapdbMvPnt_Rub(s.stationX, s.stationY);
    int32_t id = 0;
    MapdbTmp_Put(&id);
    MapdbTmp_Lin(id, 2, 1, 1, s.stationX, s.stationY, s.backsightX, s.backsightY);
}

void TsObsDialog::FollowDirection() {
    const PluginState& s = plugin();
    const int h = TSLINKGetAngleData(1);
    double length = 0.0;
    // If the pixel length cannot be converted, the line shrinks to the station point instead of
    // using a stale length.
    if (MapWin_GetDblLen(m_lineLength, &length) != 0)
        length = 0.0;
    // Turns the circle reading into a map azimuth in radians; 648000 seconds are 180 degrees. With
    // a reading of 360000, a backsight reading of 36000 and a backsight azimuth of 0, the
    // difference is 324000 seconds, or 90 degrees, and the line runs along +y.
    const double theta = (h + s.backsightAzimuth - s.backsightReading) * std::numbers::pi / 648000.0;
    MapdbMvPnt_Mov(s.stationX + length * std::cos(theta), s.stationY + length * std::sin(theta));
}

BOOL TsObsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_SP_ATTRIBUTE_PICK:
        ChooseAttribute();
        return TRUE;
    case IDC_SP_MEASURE:
        FollowMeasureBox();
        return TRUE;
    case IDC_SP_AUX:
        AuxMenu();
        return TRUE;
    case IDC_SP_SET_UP:
        SetUpAgain();
        return TRUE;
    case IDC_SP_MINIMISE:
        Minimise();
        return TRUE;
    case ID_SP_CONNECT:
        JknPutKessen(JknGetKessen() == 0 ? 1 : 0);
        return TRUE;
    case ID_SP_RADIAL:
        JknPutHosya(JknGetHosya() == 0 ? 1 : 0);
        return TRUE;
    case ID_SP_DIRECTION:
        m_direction = m_direction != 0 ? 0 : 1;
        DirectionLine(m_direction != 0);
        return TRUE;
    case ID_SP_TURN:
        Turn();
        return TRUE;
    default:
        return TDialog::OnCommand(wParam, lParam);
    }
}

void TsObsDialog::ChooseAttribute() {
    int code = m_attribute.IsNull() ? 0 : m_attribute.GetVal();
    if (JZokuseiFileSelect(&code) == 0)
        m_attribute.SetVal(code);
}

// Checks are set afresh at each opening, because the two line settings live outside this dialog.
// The chosen item comes back as a command to OnCommand, since this window owns the popup.
void TsObsDialog::AuxMenu() {
    CMenu* popup = m_menu.GetSubMenu(0);
    if (popup == nullptr)
        return;
    popup->CheckMenuItem(ID_SP_CONNECT, JknGetKessen() != 0 ? MF_CHECKED : MF_UNCHECKED);
    popup->CheckMenuItem(ID_SP_RADIAL, JknGetHosya() != 0 ? MF_CHECKED : MF_UNCHECKED);
    popup->CheckMenuItem(ID_SP_DIRECTION, m_direction != 0 ? MF_CHECKED : MF_UNCHECKED);
    popup->EnableMenuItem(ID_SP_TURN, m_count > 0 ? MF_ENABLED : MF_GRAYED);
    RECT r{};
    GetDlgItem(IDC_SP_AUX)->GetWindowRect(&r);
    popup->TrackPopupMenu(TPM_LEFTALIGN, r.right, r.top, this);
}

void TsObsDialog::SetUpAgain() {
    TSLINKStopDist();
    if (::TMessageBox(m_hWnd, u"器械点を移動します。\nよろしいですか？", u"確認",
                      MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // End comes before the event, so measuring has stopped and the backsight is cleared when the
    // station choice takes over.
    End();
    plugin().observationActive = 0;
    post_event(0);
    ShowWindow(SW_HIDE);
}

void TsObsDialog::Minimise() {
    // Moves the focus to the next control while the panel is still visible. End is not called, so
    // the observation stays active behind the tab.
    SendMessage(WM_NEXTDLGCTL, 0, 0);
    post_event(4);
    ShowWindow(SW_HIDE);
}

// Only measuring stops here. The backsight and the direction line stay, because sighting goes on
// at the same station after the turn.
void TsObsDialog::Turn() {
    TSLINKStopDist();
    post_event(2);
    ShowWindow(SW_HIDE);
}

void TsObsDialog::End() {
    TSLINKStopDist();
    TSLINKSetBackSight(-1);
    DirectionLine(false);
    post_button_state(0);
}

// Clearing observationActive before the close keeps OnDestroy from announcing the end of an
// observation the surveyor closed.
void TsObsDialog::OnCancel() {
    End();
    plugin().observationActive = 0;
    post_close();
}

void TsObsDialog::OnDestroy() {
    // The settings first, while the target-height list still has its items.
    SetCmdJkn(u"AngDir", format(u"%d", m_direction).c_str());
    // Saves the first five entries at most and stops at an empty or unreadable one, or at one of
    // 64 characters or more, which would not fit the buffer with its terminator.
    const int items = std::min(m_targetHeight.GetCount(), kHeightHistory);
    for (int i = 0; i < items; ++i) {
        WCHAR text[64]{};
        if (m_targetHeight.GetLBTextLen(i) <= 0 || m_targetHeight.GetLBTextLen(i) >= 64)
            break;
        m_targetHeight.GetLBText(i, text);
        SetAppJkn(kSharedSettings, history_key(i).c_str(), text);
    }
    TDialog::OnDestroy();
    End();
    // Reached with the flag still set only when the panel is destroyed without OnCancel or
    // SetUpAgain. The box has no owner because this window is going away.
    if (plugin().observationActive != 0)
        ::TMessageBox(nullptr, u"TS観測を終了しました。", u"確認", MB_ICONASTERISK);
}

} // namespace olza::stationplot
