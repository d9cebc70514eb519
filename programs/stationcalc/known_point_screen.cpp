/*
 * Collects the sightings of known points one index at a time and starts the resection over them.
 * Showing an index fills the fields from the work record, the instrument or the user changes them,
 * and a save checks them and writes them back before the next index is shown. Instrument events
 * arrive while their sender waits, so saves, the search and the resection are posted to the screen
 * and run after the handler has returned. The resection reads the stored observations, not the
 * fields, so unsaved values have no part in it.
 */
#include "programs/stationcalc/known_point_screen.h"

#include "programs/stationcalc/program.h"
#include "programs/stationcalc/result_dialog.h"
#include "programs/stationcalc/search_dialog.h"
#include "programs/stationcalc/station_math.h"
#include "programs/stationcalc/station_work.h"
#include "programs/stationcalc/stationcalc_resource.h"

#include "common/records/vertical_zero.h"
#include "common/shell_messages.h"
#include "libs/formkit/height_history.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/queue.h"
#include "programs/stationcalc/shared_settings.h"

namespace olza::stationcalc {

namespace {

// The conversion works in place on the by-value copy, so the caller's angle is untouched; the cast
// then drops any fraction of a second.
int WholeSeconds(double dms) {
    Calc_dmssec(&dms);
    return static_cast<int>(dms);
}

} // namespace

// Both range entries depend on the numbering in the resource header: an id that falls between the
// two ends is routed to the handler too.
BEGIN_MESSAGE_MAP(KnownPointScreen, ModelessScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_MESSAGE(kStationStep, OnStep)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_STATION_POINT_NO, IDC_STATION_SD, OnFieldLeft)
ON_COMMAND_RANGE(IDC_STATION_END, IDC_STATION_NEXT, OnButton)
ON_BN_CLICKED(IDC_STATION_KNOWN_INPUT, OnKnownInput)
ON_BN_CLICKED(IDC_STATION_MEASURE_DISTANCE, OnMeasureDistance)
ON_WM_DESTROY()
END_MESSAGE_MAP()

KnownPointScreen::KnownPointScreen() : ModelessScreen(IDD_STATION_KNOWN) {}

BOOL KnownPointScreen::OnInitDialog() {
    ModelessScreen::OnInitDialog();
    SetText(IDC_STATION_TITLE, StationWork::Get().part().text);
    LinkEdits(m_no, IDC_STATION_POINT_NO, m_name, IDC_STATION_POINT_NAME);
    LinkEdit(m_ha, IDC_STATION_HA, records::kStationNone, 4, 0, 3);
    LinkEdit(m_va, IDC_STATION_VA, records::kStationNone, 4, 0, 3);
    LinkEdit(m_sd, IDC_STATION_SD, records::kStationNone, 0.0, 9999.999, 3, 1);
    LinkCombo(m_th, IDC_STATION_TH, records::kStationNone, -9.999, 99.999, 3, 1);
    formkit::FillHeightHistory(m_th);
    ShowIndex(StationWork::Get().current);
    ShowWindow(SW_SHOWNORMAL);
    // FALSE keeps the focus that ShowIndex gives the point field on a new index; with TRUE the
    // dialog manager would set it to the first control.
    return FALSE;
}

bool KnownPointScreen::Checked(int id) {
    return IsDlgButtonChecked(id) == BST_CHECKED;
}

// Zero and negative numbers count as no point as well, so a save never stores them.
bool KnownPointScreen::PairEmpty() {
    return m_no.IsNull() || m_no.GetPno() == records::kStationNoPoint || m_no.GetPno() <= 0;
}

// Takes an index from 0 up to count(), the last meaning a new observation. Resetting m_state keeps
// a distance that arrives late from triggering the save begun on the previous index. The screen
// text counts from one, so index 0 is shown as 1.
void KnownPointScreen::ShowIndex(int index) {
    if (TSLINKGetAngleFace() == 1)
        TSLINKReverseVAngle();
    StationWork& w = StationWork::Get();
    w.current = index;
    m_state = 0;
    const KnownPointObservation o = w.ReadKnownPoint(index);
    m_no.SetPno(o.pointNo);
    // A stored angle keeps the note it was read under; on a new index the marker says that the
    // note is still to be decided.
    m_verticalZero = index < w.count() ? o.verticalZero : kKeyedNow;
    m_ha.SetVal(o.horizontalAngle);
    m_va.SetVal(o.verticalAngle);
    m_sd.SetVal(o.slopeDistance);
    m_th.SetVal(o.targetHeight);
    CheckDlgButton(IDC_STATION_ELEVATION_POINT, o.elevationPoint != 0 ? BST_CHECKED : BST_UNCHECKED);
    TSLINKStopDist();
    CheckDlgButton(IDC_STATION_MEASURE_DISTANCE, o.distanceMeasured != 0 ? BST_CHECKED : BST_UNCHECKED);
    Enable(IDC_STATION_SD, o.distanceMeasured != 0);
    SetText(IDC_STATION_INDEX, format(u"%d点目観測", index + 1));
    const bool stored = index < w.count();
    SetText(IDC_STATION_DELETE, stored ? u"削除" : u"");
    ShowHD();
    if (!stored)
        m_no.SetFocusPnonm();
}

// Shows the horizontal distance only when distance is ticked and both inputs are there; otherwise
// it empties the text so that no outdated value stays.
void KnownPointScreen::ShowHD() {
    if (!Checked(IDC_STATION_MEASURE_DISTANCE) || m_va.IsNull() || m_sd.IsNull()) {
        SetText(IDC_STATION_HD, u"");
        return;
    }
    const formkit::RoundingSettings& k = StationWork::Get().rounding;
    const double hd = k.Distance(SightHorizontalDistance(k, m_va.GetSec(), m_sd.GetVal()));
    SetText(IDC_STATION_HD, format(u"%.3f", hd));
}

void KnownPointScreen::TakeAngles() {
    m_ha.SetSec(TSLINKGetAngleData(1));
    m_va.SetSec(TSLINKXchgV0Dir(TSLINKGetAngleData(3)));
    // The note has to be taken together with the angle, because the resection refuses an
    // observation whose note does not agree with the current setting.
    m_verticalZero = records::VerticalZeroNote(TSLINKGetCnfMode(10));
    ShowHD();
}

// Starts from the stored record, so parts of it that the screen does not show survive the save.
// With messages false only the boxes for missing measurements and height are left out; a missing
// or duplicate point is always reported. The focus goes to the faulty field in both cases.
int KnownPointScreen::Save(bool messages) {
    StationWork& w = StationWork::Get();
    KnownPointObservation o = w.ReadKnownPoint(w.current);
    const auto fail = [&](CWnd& field, const char16_t* text) {
        if (messages)
            Box(text, u"入力エラー", MB_ICONHAND);
        field.SetFocus();
        return -1;
    };
    if (PairEmpty()) {
        Box(u"既知点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return -1;
    }
    o.pointNo = m_no.GetPno();
    if (w.IsDuplicate(o.pointNo)) {
        Box(u"指示された既知点は既に存在します。\n他の既知点を指示してください。", u"既知点重複",
            MB_ICONHAND);
        m_no.SetFocusPnonm();
        return -1;
    }
    o.elevationPoint = Checked(IDC_STATION_ELEVATION_POINT) ? 1 : 0;
    if (m_ha.IsNull())
        return fail(m_ha, u"水平角を計測してください。");
    if (m_va.IsNull())
        return fail(m_va, u"鉛直角を計測してください。");
    o.horizontalAngle = m_ha.GetVal();
    o.verticalAngle = m_va.GetVal();
    // An angle keyed in on a new index has no note yet and takes the setting in force now;
    // otherwise the note from the record or the reading is kept.
    o.verticalZero =
        m_verticalZero == kKeyedNow ? records::VerticalZeroNote(TSLINKGetCnfMode(10)) : m_verticalZero;
    o.distanceMeasured = Checked(IDC_STATION_MEASURE_DISTANCE) ? 1 : 0;
    if (o.distanceMeasured != 0) {
        if (m_sd.IsNull())
            return fail(m_sd, u"距離を計測してください。");
        o.slopeDistance = m_sd.GetVal();
    } else {
        // Unticking distance leaves the number in its field, so the none value is written here to
        // keep it out of the record.
        o.slopeDistance = records::kStationNone;
    }
    if (m_th.IsNull())
        return fail(m_th, u"目標高を入力してください。");
    o.targetHeight = m_th.GetVal();
    SetAppJkn(kShared, u"Fs", format(u"%.3f", o.targetHeight).c_str());
    formkit::SaveHeightHistory(m_th);
    TSLINKSetFrontPointAngle(WholeSeconds(o.horizontalAngle), TSLINKXchgV0Dir(WholeSeconds(o.verticalAngle)));
    // A refused write keeps the screen and its values; the store has reported it.
    if (!w.SaveKnownPoint(o))
        return -1;
    const int program = w.part().programNo;
    // Written only after the record went in, so a refused save leaves both settings as they were.
    SetAppJkn(program, u"ModeSD", format(u"%d", o.distanceMeasured).c_str());
    SetAppJkn(program, u"ModeD3", format(u"%d", o.elevationPoint).c_str());
    // Saves driven by the instrument show no box for success or missing fields, so the sound tells
    // the operator that this one worked.
    if (!messages)
        TSLINKPlaySound(1);
    return 0;
}

void KnownPointScreen::Next(bool messages) {
    if (Save(messages) != 0)
        return;
    StationWork& w = StationWork::Get();
    // Indexes run from 0, so with a limit of nine the save of index 8 leads on to the resection
    // instead of a tenth observation.
    if (w.current >= records::kStationMaxKnownPoints - 1) {
        PostMessage(kStationStep, IDD_STATION_RESULT, 0);
        return;
    }
    ShowIndex(w.current + 1);
}

// A failed resection leaves the screen open for corrections, and so does a result dialog closed
// with anything but 1.
void KnownPointScreen::RunResection() {
    std::u16string message;
    if (ComputeResection(StationWork::Get(), &m_result, &message) != 0) {
        Box(message.c_str(), u"エラー", MB_ICONHAND);
        return;
    }
    StationResultDialog result(this, StationWork::Get(), m_result);
    if (result.DoModal() == 1)
        StationProgram::Get().RequestEnd();
}

LRESULT KnownPointScreen::OnStep(WPARAM id, LPARAM) {
    switch (id) {
    case IDD_STATION_KNOWN:
        Next(false);
        break;
    case IDD_STATION_RESULT:
        RunResection();
        break;
    case IDD_STATION_SEARCH: {
        // The dialog works on a local copy of the index, so the screen moves only when a choice is
        // confirmed with 1.
        int index = StationWork::Get().current;
        KnownPointSearchDialog search(this, StationWork::Get(), &index);
        if (search.DoModal() == 1)
            ShowIndex(index);
        break;
    }
    default:
        break;
    }
    return 0;
}

// Code 41 is measure and save. With distance ticked and its field empty it starts a measurement,
// and the following 22 fills the field, takes the angles and posts the save. With distance
// unticked, or already filled, the angles are taken and the save is posted at once. Code 40 only
// runs the distance, and 42 only reads the angles.
LRESULT KnownPointScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    const bool distance = Checked(IDC_STATION_MEASURE_DISTANCE);
    switch (code) {
    case 22:
        m_sd.SetVal(TSLINKGetDistData(4));
        ShowHD();
        if (m_state == 41) {
            TSLINKStopDist();
            TakeAngles();
            PostMessage(kStationStep, IDD_STATION_KNOWN, 0);
        }
        break;
    case 40:
        m_state = 40;
        if (distance)
            TSLINKStartDist();
        break;
    case 41:
        m_state = 41;
        TSLINKStopDist();
        if (distance && m_sd.IsNull()) {
            TSLINKStartDist();
        } else {
            TakeAngles();
            PostMessage(kStationStep, IDD_STATION_KNOWN, 0);
        }
        break;
    case 42:
        TSLINKStopDist();
        TakeAngles();
        break;
    // Fills the fields from a different set of readings and does not save; the focus goes to the
    // next button so that the user confirms.
    case 70:
        if (distance)
            m_sd.SetVal(TSLINKGetDistData(21));
        m_ha.SetSec(TSLINKGetAngleData(19));
        m_va.SetSec(TSLINKXchgV0Dir(TSLINKGetAngleData(20)));
        m_verticalZero = records::VerticalZeroNote(TSLINKGetCnfMode(10));
        ShowHD();
        GetDlgItem(IDC_STATION_NEXT)->SetFocus();
        break;
    default:
        break;
    }
    return 0;
}

void KnownPointScreen::OnFieldLeft(UINT id) {
    if (id == IDC_STATION_POINT_NO || id == IDC_STATION_POINT_NAME)
        m_no.PutPnonm();
    ShowHD();
}

void KnownPointScreen::OnKnownInput() {
    if (PairEmpty()) {
        Box(u"既知点を入力してください。", u"確認", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    JZaInput(m_no.GetPno(), m_name.GetPnm().GetString(), Checked(IDC_STATION_ELEVATION_POINT) ? 1 : 0);
}

// Only the field's enabled state changes here. Its value stays, so ticking the box again brings
// the horizontal distance back.
void KnownPointScreen::OnMeasureDistance() {
    Enable(IDC_STATION_SD, Checked(IDC_STATION_MEASURE_DISTANCE));
    ShowHD();
}

void KnownPointScreen::OnButton(UINT id) {
    // Stopped before any button acts, so no new distance changes the fields while a box or another
    // screen is up.
    TSLINKStopDist();
    StationWork& w = StationWork::Get();
    switch (id) {
    case IDC_STATION_END:
        StationProgram::Get().RequestEnd();
        return;
    case IDC_STATION_SEARCH:
        PostMessage(kStationStep, IDD_STATION_SEARCH, 0);
        return;
    case IDC_STATION_DELETE:
        // An index not yet stored has nothing to delete. After a deletion the current index is
        // read again, as its contents have changed.
        if (w.current < w.count() &&
            Box(u"データを削除します。\nよろしいですか？", u"削除", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
            w.DeleteKnownPoint();
            ShowIndex(w.current);
        }
        return;
    case IDC_STATION_COMPUTE:
        PostMessage(kStationStep, IDD_STATION_RESULT, 0);
        return;
    case IDC_STATION_PREVIOUS:
        // Going back does not save; from index 0 the step back is to the menu.
        if (w.current == 0)
            StationProgram::Get().ShowScreen(IDD_STATION_MENU);
        else
            ShowIndex(w.current - 1);
        return;
    case IDC_STATION_NEXT:
        Next(true);
        return;
    default:
        return;
    }
}

// Stops the measurement however the window is closed, including when another screen replaces it.
void KnownPointScreen::OnDestroy() {
    TSLINKStopDist();
    TDialog::OnDestroy();
}

} // namespace olza::stationcalc
