/*
 * Runs one modeless screen over the slots of the work record. ShowSlot loads a slot into the
 * fields, the instrument or the keyboard supplies angles and distance, and Recompute shows the
 * reduced coordinates. Record then writes the slot, registers the point, adds it to the figure and
 * steps to the next slot. m_obs carries the slot's data between these calls, and m_editing says
 * whether it was read from a stored observation. m_measureAndRecord marks a distance measurement
 * started by the record step, whose result is to be recorded as soon as it arrives.
 */
#include "programs/coordgrab/observe_screen.h"

#include "programs/coordgrab/coordgrab_resource.h"
#include "programs/coordgrab/figure_dialog.h"
#include "programs/coordgrab/grab_reduce.h"
#include "programs/coordgrab/program.h"
#include "programs/coordgrab/search_dialog.h"

#include "common/records/grab_records.h"
#include "common/shell_messages.h"
#include "libs/formkit/height_history.h"
#include "libs/pointstore/unstored_box.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/queue.h"
#include "programs/coordgrab/no_value.h"

namespace olza::coordgrab {

namespace {

// Calc_dmssec rewrites its argument in place, here the local copy, and the cast then cuts any
// fraction of a second.
int WholeSeconds(double dms) {
    Calc_dmssec(&dms);
    return static_cast<int>(dms);
}

} // namespace

BEGIN_MESSAGE_MAP(ObserveScreen, ModelessScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_MESSAGE(kRecordStep, OnRecordStep)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_GRAB_HA, IDC_GRAB_SD, OnFieldLeft)
ON_CBN_KILLFOCUS(IDC_GRAB_TH, OnHeightLeft)
ON_EN_KILLFOCUS(IDC_GRAB_POINT_NAME, OnNameLeft)
ON_COMMAND_RANGE(IDC_GRAB_BUTTON0, IDC_GRAB_BUTTON5, OnButton)
ON_WM_DESTROY()
END_MESSAGE_MAP()

ObserveScreen::ObserveScreen() : ModelessScreen(IDD_GRAB_OBSERVE) {}

ObserveScreen::~ObserveScreen() = default;

// The fields are linked before ShowSlot because it writes to them. FALSE is returned because
// ShowSlot places the focus itself; TRUE would let the dialog manager move it to the first
// control.
BOOL ObserveScreen::OnInitDialog() {
    ModelessScreen::OnInitDialog();
    SetText(IDC_GRAB_TITLE, GrabWork::Get().title());
    ShowWindow(SW_SHOWNORMAL);
    m_figure = std::make_unique<FigureDialog>(GrabWork::Get());
    m_figure->Create(IDD_GRAB_FIGURE, this);
    LinkCombo(m_mode, IDC_GRAB_MODE, u"", 12);
    // The row index is what Record stores as recordMode, so the order matters: choosing the second
    // row stores 1. Reordering the strings would change the meaning of stored records.
    for (const char16_t* m : {u"XYZ記録", u"XY記録", u"Zのみ記録"})
        m_mode.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m));
    LinkCombo(m_height, IDC_GRAB_TH, kNone, -9.999, 99.999, 3, 1);
    formkit::FillHeightHistory(m_height);
    LinkEdits(m_no, IDC_GRAB_POINT_NO, m_name, IDC_GRAB_POINT_NAME);
    const short rounding = static_cast<short>(GetIntJkn(u"AngHoho"));
    LinkEdit(m_ha, IDC_GRAB_HA, kNone, 4, rounding, 3);
    LinkEdit(m_va, IDC_GRAB_VA, kNone, 4, rounding, 3);
    LinkEdit(m_sd, IDC_GRAB_SD, kNone, 0.0, 9999.999, 3, 1);
    ShowSlot(0);
    TSLINKSetBackSight(0);
    return FALSE;
}

// The index may be one past the last stored observation, in which case the read fails and the slot
// is open for a new entry. Mode, target height and point number are taken from m_obs in both
// cases.
void ObserveScreen::ShowSlot(int index) {
    // A measurement still running for the previous slot must not be recorded into this one.
    TSLINKStopDist();
    m_measureAndRecord = false;
    GrabWork& w = GrabWork::Get();
    m_slot = index;
    std::u16string name;
    m_editing = w.ReadObservation(index, &m_obs, &name) == 0;
    // The position counts from one while the total is the stored count, so a new slot after 5
    // stored observations reads [  6/  5].
    SetText(IDC_GRAB_POSITION, format(u"[%3d/%3d]", index + 1, w.count()));
    const bool measure3D = w.measure3D() != 0;
    Enable(IDC_GRAB_MODE, measure3D);
    Enable(IDC_GRAB_TH, measure3D);
    m_mode.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(m_obs.recordMode), 0);
    m_height.SetVal(m_obs.targetHeight);
    // Zero or less means no point yet and goes into the field as kNone, so the tests for a missing
    // number look for kNone as well as IsNull.
    m_no.SetPnonm(m_obs.pointNo > 0 ? m_obs.pointNo : static_cast<long>(kNone), name.c_str());
    if (m_editing) {
        m_ha.SetVal(m_obs.horizontalAngle);
        m_va.SetVal(m_obs.verticalAngle);
        m_sd.SetVal(m_obs.slopeDistance);
        Recompute(true);
    } else {
        m_ha.SetVal(kNone);
        m_va.SetVal(kNone);
        m_sd.SetVal(kNone);
        for (int id : {IDC_GRAB_X, IDC_GRAB_Y, IDC_GRAB_HD, IDC_GRAB_VD})
            SetText(id, u"");
        SetText(IDC_GRAB_Z, measure3D ? u"" : u"*************");
    }
    SetText(IDC_GRAB_PRISM, format(u"%d", m_obs.prismConstant));
    Enable(IDC_GRAB_BUTTON3, m_editing);
    // The focus goes to what is needed next: the record button for a stored slot, the point when
    // it has no number, the horizontal angle when it must be keyed in. With an instrument and a
    // numbered point it stays where it is.
    if (m_editing)
        GetDlgItem(IDC_GRAB_BUTTON5)->SetFocus();
    else if (m_no.IsNull() || m_no.GetPno() == static_cast<int>(kNone) || m_no.GetPno() <= 0)
        m_no.SetFocusPnonm();
    else if (TSLINKGetStatus(0) == 0)
        m_ha.SetFocus();
}

// When an input is empty, neither the displayed results nor *out are touched, so a caller that
// uses *out must make sure of the four inputs first.
bool ObserveScreen::Recompute(bool display, Reduced* out) {
    if (m_ha.IsNull() || m_va.IsNull() || m_sd.IsNull() || m_height.IsNull())
        return false;
    GrabWork& w = GrabWork::Get();
    const Reduced r = ReduceObservation(w, m_ha.GetVal(), m_va.GetVal(), m_sd.GetVal(), m_height.GetVal());
    if (display) {
        SetText(IDC_GRAB_X, CoordText(r.x, true));
        SetText(IDC_GRAB_Y, CoordText(r.y, true));
        SetText(IDC_GRAB_Z, CoordText(r.z, w.measure3D() != 0));
        SetText(IDC_GRAB_HD, format(u"%9.*f", DistanceDigits(), r.hd));
        SetText(IDC_GRAB_VD, format(u"%9.*f", HeightDigits(), r.vd));
    }
    if (out != nullptr)
        *out = r;
    return true;
}

// With the flag cleared, a distance event that still arrives only fills its field and cannot
// trigger a second record.
void ObserveScreen::TakeAngles() {
    TSLINKStopDist();
    m_measureAndRecord = false;
    TSLINKPlaySound(1);
    m_ha.SetSec(TSLINKGetAngleData(1));
    m_va.SetSec(TSLINKXchgV0Dir(TSLINKGetAngleData(3)));
    Recompute(true);
}

void ObserveScreen::RefreshPrism() {
    // The constant is kept in whole thousandths of the factor: 0.0305 gives 30.
    m_obs.prismConstant = static_cast<int>(TSLINKGetCnfFactor(TSLINKGetMsrMode(2) != 0 ? 21 : 20) * 1000.0);
    SetText(IDC_GRAB_PRISM, format(u"%d", m_obs.prismConstant));
}

LRESULT ObserveScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    // Events are dropped while the search dialog is open and once the screen is being destroyed.
    if (!m_events)
        return 0;
    switch (code) {
    case 0:
    case 1:
        TSLINKStopDist();
        m_measureAndRecord = false;
        break;
    case 20:
    case 21:
    case 22:
        RefreshPrism();
        m_sd.SetVal(TSLINKGetDistData(4));
        // The step is posted, not called, so this handler finishes before recording starts and
        // possibly opens a box.
        if (m_measureAndRecord)
            PostMessage(kRecordStep, 0, 0);
        break;
    case 24:
    case 50:
        // A stored observation keeps the prism constant it was recorded with until a new distance
        // is taken.
        if (!m_editing)
            RefreshPrism();
        break;
    case 40:
        m_measureAndRecord = false;
        TSLINKStartDist();
        break;
    case 41:
        PostMessage(kRecordStep, 0, 0);
        break;
    case 42:
        TakeAngles();
        break;
    // Distance and angles arrive together here, with the prism constant set to 0. Nothing is
    // recorded yet: the focus moves to the record button and the user decides.
    case 70:
        m_obs.prismConstant = 0;
        SetText(IDC_GRAB_PRISM, u"0");
        m_sd.SetVal(TSLINKGetDistData(21));
        m_measureAndRecord = false;
        m_ha.SetSec(TSLINKGetAngleData(19));
        m_va.SetSec(TSLINKXchgV0Dir(TSLINKGetAngleData(20)));
        Recompute(true);
        GetDlgItem(IDC_GRAB_BUTTON5)->SetFocus();
        break;
    default:
        break;
    }
    return 0;
}

// Can run twice for one record. The first pass finds no distance, starts measuring and returns;
// the distance event posts the step again, and the second pass takes the angles and records. A
// distance of 0 counts as none, so it starts another measurement.
LRESULT ObserveScreen::OnRecordStep(WPARAM, LPARAM) {
    if (m_sd.IsNull() || m_sd.GetVal() == 0.0) {
        m_measureAndRecord = true;
        TSLINKStartDist();
        return 0;
    }
    // Without an instrument there are no angles to take: the keyed ones are recorded.
    if (TSLINKGetStatus(0) != 0)
        TakeAngles();
    Record();
    return 0;
}

bool ObserveScreen::Required(TEdit& edit, const char16_t* message) {
    if (!edit.IsNull())
        return true;
    Box(message, u"入力エラー", MB_ICONHAND);
    edit.SetFocus();
    return false;
}

void ObserveScreen::Record() {
    TSLINKStopDist();
    m_measureAndRecord = false;
    if (m_no.IsNull() || m_no.GetPno() == static_cast<int>(kNone) || m_no.GetPno() <= 0) {
        Box(u"視準点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    // The checks stop at the first empty field, so the user gets one message at a time with the
    // focus on the field concerned.
    if (!Required(m_ha, u"水平角を入力してください。") || !Required(m_va, u"鉛直角を入力してください。") ||
        !Required(m_sd, u"斜距離を入力してください。"))
        return;
    // An empty height counts as 0; left empty, it would make Recompute give up and leave r without
    // a result.
    if (m_height.IsNull())
        m_height.SetVal(0.0);
    GrabWork& w = GrabWork::Get();
    m_obs.targetHeight = m_height.GetVal();
    m_obs.pointNo = m_no.GetPno();
    m_obs.horizontalAngle = m_ha.GetVal();
    m_obs.verticalAngle = m_va.GetVal();
    m_obs.slopeDistance = m_sd.GetVal();
    // Without 3D the mode box is disabled and m_obs keeps the mode it had. A box with no selection
    // returns -1, which is stored as 0.
    if (w.measure3D() != 0) {
        const int sel = static_cast<int>(m_mode.SendMessage(CB_GETCURSEL, 0, 0));
        m_obs.recordMode = sel >= 0 ? sel : 0;
    }
    Reduced r;
    Recompute(true, &r);
    const std::u16string name = m_name.GetPnm().GetString();
    // The observation first: a refused write must leave no point behind without it.
    const int result = w.WriteObservation(m_slot, m_obs, name);
    // The screen stays on this slot with its inputs, so recording can be tried again.
    if (result == GrabWork::kWriteRefused)
        return;
    // The observation stays recorded; a point the list did not take is said (a refusal of the
    // list's own is told by the list).
    if (const int registered = RegisterPoint(m_obs.pointNo, name, m_obs.recordMode, w.measure3D(), r);
        registered != 0 && registered != -1)
        pointstore::tell_point_not_stored(GetSafeHwnd(), m_obs.pointNo, registered);
    m_figure->AddPoint(m_obs);
    TSLINKSetFrontPointAngle(WholeSeconds(m_obs.horizontalAngle),
                             TSLINKXchgV0Dir(WholeSeconds(m_obs.verticalAngle)));
    // The observation itself is already stored here, but there is no further slot to show, so the
    // work is stamped and the program ends.
    if (result == -1) {
        Box(u"最大観測点数まで登録しました。", u"確認", MB_ICONEXCLAMATION);
        w.StampEnd();
        GrabProgram::Get().RequestEnd();
        return;
    }
    // After re-recording an earlier slot this shows the next stored one; after the last it shows
    // an empty slot.
    ShowSlot(m_slot + 1);
}

void ObserveScreen::OnFieldLeft(UINT) {
    Recompute(true);
}

void ObserveScreen::OnHeightLeft() {
    if (m_height.IsNull())
        m_height.SetVal(0.0);
    Recompute(true);
}

void ObserveScreen::OnNameLeft() {
    if (m_name.EnterFocus() != 0)
        m_no.PutPnonm();
}

void ObserveScreen::OnButton(UINT id) {
    TSLINKStopDist();
    m_measureAndRecord = false;
    GrabWork& w = GrabWork::Get();
    switch (id) {
    case IDC_GRAB_BUTTON0:
        w.StampEnd();
        GrabProgram::Get().RequestEnd();
        return;
    case IDC_GRAB_BUTTON1: {
        // Instrument events must not change the fields behind the modal search. The dialog works
        // on a local copy of the slot, so cancelling leaves m_slot alone, and events resume only
        // after the chosen slot is loaded.
        m_events = false;
        int slot = m_slot;
        SearchDialog search(w, &slot);
        if (search.DoModal() == 1)
            ShowSlot(slot);
        m_events = true;
        return;
    }
    case IDC_GRAB_BUTTON2:
        m_figure->Show(true);
        return;
    case IDC_GRAB_BUTTON3:
        if (Box(u"現在の観測点データを削除します。\n削除後はデータを戻す事はできません。\nよろしいですか？",
                u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK) {
            // A deletion the store refused (said by its box) keeps the point in the figure too.
            if (w.DeleteObservation(m_slot))
                m_figure->RemovePoint(m_obs.pointNo);
            // The same index is reloaded either way: after a refusal it shows the observation that
            // stayed, after a deletion whatever the table now holds there.
            ShowSlot(m_slot);
        }
        return;
    case IDC_GRAB_BUTTON4:
        // Going back from the first slot leads to the set-up screen, which replaces this one, so
        // nothing here may use the fields afterwards.
        if (m_slot > 0)
            ShowSlot(m_slot - 1);
        else
            GrabProgram::Get().ShowScreen(IDD_GRAB_SETUP);
        return;
    case IDC_GRAB_BUTTON5:
        Record();
        return;
    default:
        return;
    }
}

void ObserveScreen::OnDestroy() {
    // The target-height list as it is now, while the combo still exists.
    formkit::SaveHeightHistory(m_height);
    m_events = false;
    TDialog::OnDestroy();
    // Ends the backsight setting made with 0 in OnInitDialog.
    TSLINKSetBackSight(-1);
    // The figure's window is destroyed before its object is released.
    if (m_figure && m_figure->GetSafeHwnd() != nullptr)
        m_figure->DestroyWindow();
    m_figure.reset();
}

} // namespace olza::coordgrab
