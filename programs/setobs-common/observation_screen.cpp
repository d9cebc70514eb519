/*
 * Takes the readings of one station step by step, by hand or with the instrument driving. LoadStep
 * prepares a step and fills the controls, Record checks and stores it, and the next step is loaded
 * until PrepareObservation reports the station complete and the accuracy check opens. Instrument
 * events do not record directly: they post WM_RECSTEP, and the automatic run moves on through
 * posted WM_AUTOSTEP messages, so each piece of work returns before the next begins. EventsOff
 * guards the stretches where a box or dialog runs its own message loop. m_record, m_index and
 * m_exists describe the step on screen.
 */
#include "programs/setobs-common/observation_screen.h"

#include "programs/setobs-common/accuracy_check_screen.h"
#include "programs/setobs-common/auto_progress_screen.h"
#include "programs/setobs-common/auto_start_screen.h"
#include "programs/setobs-common/class_list_screen.h"
#include "programs/setobs-common/context.h"
#include "programs/setobs-common/field_rules.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/program.h"
#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/setobs_constants.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/settings.h"
#include "programs/setobs-common/station_table.h"

#include "common/shell_messages.h"
#include "libs/formkit/height_history.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/beeper/beeper.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/kernel/clock.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/scrollbar.h"
#include "platform/user/queue.h"

#include <algorithm>
#include <cmath>

namespace olza::setobs {

namespace {

constexpr double kSecondsPerRadian = 206264.80624709636;
// Indexed by setIndex. The faces run r, L, L, r, so 1 and 2 are the reversed half-sets;
// FaceHandling and Record test for just those two values.
constexpr const char16_t* kHalfSets[6] = {u"1r", u"1L", u"2L", u"2r", u"3r", u"3L"};
// Same order as m_source: 0 horizontal angle, 1 vertical angle, 2 and 3 the two slope distances.
constexpr int kValueIds[4] = {IDC_OB_HA, IDC_OB_VA, IDC_OB_SD1, IDC_OB_SD2};

bool IsBacksightKind(int kind) {
    return kind == records::kCtrlBacksight || kind == records::kCtrlOldBacksight ||
           kind == records::kCtrlBacksightAlt;
}
// Leaves out the two old kinds, which Superseded picks out, so a superseded reading never offers
// the automatic button.
bool IsLiveKind(int kind) {
    return kind == records::kCtrlBacksight || kind == records::kCtrlForesight ||
           kind == records::kCtrlBacksightAlt || kind == records::kCtrlForesightAlt;
}
// Calc_raddms converts in place, so the parameter is a copy and the caller's radians stay as they
// are.
double Dms(double radians) {
    Calc_raddms(&radians);
    return radians;
}
int Seconds(double dms) {
    Calc_dmssec(&dms);
    return static_cast<int>(std::lround(dms));
}

} // namespace

BEGIN_MESSAGE_MAP(ObservationScreen, ProgramScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_MESSAGE(WM_RECSTEP, OnRecordStep)
ON_MESSAGE(WM_AUTOSTEP, OnAutoStep)
ON_WM_VSCROLL()
ON_WM_DESTROY()
END_MESSAGE_MAP()

ObservationScreen::ObservationScreen() : ProgramScreen(IDD_OBSERVATION) {}
// Defined here, where AutoProgressScreen is a complete type, as destroying the object behind
// m_progress requires.
ObservationScreen::~ObservationScreen() = default;

BOOL ObservationScreen::OnInitDialog() {
    ProgramScreen::OnInitDialog();
    LinkCombo(m_height, IDC_OB_TARGET_HEIGHT, kNoDouble, -9.999, 99.999, 3, 1);
    formkit::FillHeightHistory(m_height);
    LinkEdit(m_sign, IDC_OB_SIGN, kNoValue, 0, 9999, 4);
    LinkEdit(m_material, IDC_OB_MATERIAL, kNoValue, 0, 9999, 4);
    LinkEdits(m_no, IDC_OB_POINT_NO, m_name, IDC_OB_POINT_NAME);
    const short rounding = static_cast<short>(GetIntJkn(u"AngHoho"));
    LinkEdit(m_ha, IDC_OB_HA, kNoDouble, 4, rounding, 3);
    LinkEdit(m_va, IDC_OB_VA, kNoDouble, 4, rounding, 3);
    LinkEdit(m_sd1, IDC_OB_SD1, kNoDouble, 0.0, 9999.999, 3, 1);
    LinkEdit(m_sd2, IDC_OB_SD2, kNoDouble, 0.0, 9999.999, 3, 1);
    LinkEdit(m_remark, IDC_OB_REMARK, u"", 12);
    if (CWnd* bar = GetDlgItem(IDC_OB_SCROLL))
        bar->SendMessage(SBM_SETRANGE, 0, 2);
    // Created once and kept hidden. It must exist before an automatic run, since StartAutomatic
    // shows and resets it, OnAutoStep asks it for the next target and TakeAutoTarget reads that
    // target.
    m_progress = std::make_unique<AutoProgressScreen>();
    m_progress->Create(IDD_AUTO_PROGRESS, this);
    m_progress->ShowWindow(SW_HIDE);
    LoadStep(m_index);
    // FALSE because LoadStep places the focus itself; TRUE would let the dialog manager move it to
    // the first control.
    return FALSE;
}

// A message box dispatches messages while it is open, so instrument events are off until it is
// answered. Use this instead of TMessageBox anywhere in this class.
int ObservationScreen::Box(const char16_t* text, const char16_t* caption, unsigned flags) {
    EventsOff off(*this);
    return TMessageBox(text, caption, flags);
}

// Tests the control's own style bit. IsWindowVisible would also ask the parent, and would say no
// during OnInitDialog, when the dialog is not yet on screen but LoadStep already depends on the
// answer.
bool ObservationScreen::Shown(int id) {
    CWnd* w = GetDlgItem(id);
    return w != nullptr && (w->GetStyle() & WS_VISIBLE) != 0;
}

bool ObservationScreen::DistanceTicked() {
    return Shown(IDC_OB_DISTANCE) && IsDlgButtonChecked(IDC_OB_DISTANCE) == BST_CHECKED;
}

bool ObservationScreen::Superseded() const {
    return Kind() == records::kCtrlOldBacksight || Kind() == records::kCtrlOldForesight;
}

// Station slots count from 0 and names from 1: work name "R1" at slot 4 gives "R1-5". The result
// is cut to 16 characters, and is empty when the setting is off.
std::u16string ObservationScreen::AutoName() const {
    const Context& c = Ctx();
    if (!c.settings.autoName)
        return {};
    return format(u"%s-%d", c.name.c_str(), c.currentStation + 1).substr(0, 16);
}

void ObservationScreen::ShowPrismConstant() {
    SetDlgItemText(IDC_OB_PRISM, format(u"%d", m_record.prismConstant).c_str());
}

// Brings up the step at index, stored or new. m_index is set before PrepareObservation is asked,
// and StationComplete relies on that to step back. When the station is complete, m_record still
// holds the previous step.
void ObservationScreen::LoadStep(int index) {
    Context& c = Ctx();
    StopDistance();
    m_index = index;
    ObservationRecord r;
    const int prepared = PrepareObservation(index, &r);
    if (prepared == 2)
        return StationComplete();
    m_record = r;
    // The instrument library gets the backsight angle of the current pair, from half-set 0 or 2,
    // in whole seconds. The table holds radians, so 0.01 becomes 2062; -1 says that this backsight
    // has not been read yet.
    const int first = c.currentSetPair == 0 ? 0 : 2;
    const int b = CtrlBacksightOf(first);
    TSLINKSetBackSight(
        b >= 0 ? static_cast<int>(Table().entries[static_cast<size_t>(b)].ha * kSecondsPerRadian) : -1);
    m_exists = prepared == 0;

    std::u16string name;
    if (!m_exists && m_automatic) {
        TakeAutoTarget();
        PointName(m_record.pointNo, &name);
    } else if (!m_exists && c.reobservation) {
        // The prepared record is overwritten only when NextReobservation returns 1; otherwise it
        // stands as PrepareObservation left it.
        int setIndex = 0, point = 0, flag = 0, kind = 0;
        if (NextReobservation(&setIndex, &point, &flag, &kind) == 1) {
            m_record.setIndex = static_cast<uint8_t>(setIndex);
            m_record.pointNo = point;
            m_record.distanceFlag = static_cast<uint8_t>(flag);
            m_record.kind = kind;
        }
        PointName(m_record.pointNo, &name);
    } else if (m_record.setIndex != 0) {
        PointName(m_record.pointNo, &name);
    } else if (m_record.pointNo > 0) {
        // A number without a name, or one JZaSearchNo does not find, is offered the automatic
        // name.
        if (PointName(m_record.pointNo, &name) != 0 || JZaSearchNo(m_record.pointNo) < 0)
            name = AutoName();
    }

    // The order matters: ShowDistanceFields reads both the visibility that ShowControls gives the
    // tick box and the tick set just before it.
    ShowControls();
    SetDlgItemText(IDC_OB_HALF_BUTTON, kHalfSets[m_record.setIndex % 6]);
    SetDlgItemText(IDC_OB_HALF_LABEL, kHalfSets[m_record.setIndex % 6]);
    SetDlgItemText(IDC_OB_KIND_LABEL, IsBacksightKind(Kind()) ? u"後視点" : u"視準点");
    CheckDlgButton(IDC_OB_DISTANCE, m_record.distanceFlag != 0 ? BST_CHECKED : BST_UNCHECKED);
    ShowDistanceFields();
    m_height.SetVal(m_record.targetHeight);
    ShowPrismConstant();
    m_sign.SetVal(m_record.signClass);
    m_material.SetVal(m_record.materialClass);
    m_remark.SetVal(RemarkOf(m_record).c_str());

    // Only a new step taken by hand turns the instrument; stored readings are just looked at, and
    // an automatic run turns it by its own driver.
    if (!m_exists && !m_automatic && Connected())
        FaceHandling();

    // 1 marks a value as keyed in, 9 as taken from the instrument. A stored reading keeps one mark
    // for all its values, so all four entries start from it.
    for (int& s : m_source)
        s = m_exists && m_record.source == 1 ? 1 : 9;
    if (m_exists) {
        m_ha.SetVal(m_record.ha);
        m_va.SetVal(m_record.va);
        m_sd1.SetVal(m_record.distanceFlag != 0 ? m_record.sd1 : kNoDouble);
        m_sd2.SetVal(m_record.distanceFlag != 0 ? m_record.sd2 : kNoDouble);
    } else {
        for (TEditDms* f : {&m_ha, &m_va})
            f->SetVal(kNoDouble);
        for (TEditDbl* f : {&m_sd1, &m_sd2})
            f->SetVal(kNoDouble);
    }
    if (m_record.pointNo > 0)
        m_no.SetPnonm(m_record.pointNo, name.c_str());
    else
        m_no.SetPno(kNoValue);
    Show(IDC_OB_HALF_BUTTON, m_exists);
    Show(IDC_OB_HALF_LABEL, !m_exists);

    if (m_exists)
        GetDlgItem(IDC_BUTTON5)->SetFocus();
    else if (m_no.IsNull())
        m_no.SetFocusPnonm();
    else if (!Connected())
        m_ha.SetFocus();
    RefreshFace2Text();
    // The click is posted, so the step is fully loaded before the start dialog opens. FaceHandling
    // sets the flag only for a 1L foresight outside reobservation, where ShowControls has given
    // the button a caption; Button would ignore it without one.
    if (m_startAutomatic) {
        m_startAutomatic = false;
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON3, BN_CLICKED), 0);
    }
}

// Copies the driver's target into the prepared record. Whatever kind the source reading had, the
// new one is stored as a plain backsight or foresight.
void ObservationScreen::TakeAutoTarget() {
    const Context& c = Ctx();
    const AutoTarget& t = m_progress->Target();
    const bool backsight = IsBacksightKind(t.sourceKind);
    m_record.kind = backsight ? records::kCtrlBacksight : records::kCtrlForesight;
    m_record.setIndex = t.setIndex;
    m_record.pointNo = t.point;
    m_record.distanceFlag = t.distanceFlag;
    m_record.prismConstant = t.prismConstant;
    if (t.setIndex != 1 || t.distanceFlag == 0 || c.conditions.distanceSets != 2)
        return;
    // The reflector in use is set to the constant the 1r reading was measured with.
    const int code = TSLINKGetMsrMode(2) != 0 ? 21 : 20;
    // The record counts the constant in thousandths of the library's factor: -30 in the record is
    // -0.03 there. The factor is written only when it differs.
    if (static_cast<int>(TSLINKGetCnfFactor(code) * 1000) != t.prismConstant)
        TSLINKSetCnfFactor(code, t.prismConstant * 0.001);
}

// Sets what the step's half-set and kind allow. Heights, classes and remark belong to the first
// half-set, and the classes and remark to foresights only. Superseded readings stay visible but
// their entry fields are disabled.
void ObservationScreen::ShowControls() {
    const Context& c = Ctx();
    const int set = m_record.setIndex;
    const bool first = set == 0;
    const bool backsight = IsBacksightKind(Kind());
    for (int id : {IDC_OB_TARGET_HEIGHT, IDC_OB_HEIGHT_LABEL, IDC_OB_PRISM_LABEL, IDC_OB_PRISM})
        Show(id, first);
    const bool classes = first && !backsight;
    for (int id : {IDC_OB_SIGN, IDC_OB_MATERIAL, IDC_OB_SIGN_BUTTON, IDC_OB_MATERIAL_BUTTON, IDC_OB_REMARK,
                   IDC_OB_REMARK_LABEL})
        Show(id, classes);
    Show(IDC_OB_VA, set <= 1);
    Show(IDC_OB_VA_LABEL, set <= 1);
    // Distances belong to 1r, and also to 1L when the conditions ask for two distance sets.
    const bool distances = first || (set == 1 && c.conditions.distanceSets == 2);
    for (int id : {IDC_OB_DISTANCE, IDC_OB_SD_LABEL, IDC_OB_SD1_PLACE, IDC_OB_SD2_PLACE})
        Show(id, distances);
    Show(IDC_OB_ZERO_HINT,
         first && (Kind() == records::kCtrlBacksight || Kind() == records::kCtrlBacksightAlt));
    const bool live = !Superseded();
    Enable(IDC_OB_TARGET_HEIGHT, live);
    Enable(IDC_OB_SIGN, live);
    Enable(IDC_OB_MATERIAL, live);
    m_no.EnablePnonm(live && first ? 1 : 0);
    Enable(IDC_OB_SCROLL, live && first);
    Show(IDC_OB_SCROLL, first);
    for (int id : {IDC_OB_HA, IDC_OB_VA, IDC_OB_SD1, IDC_OB_SD2, IDC_OB_HALF_BUTTON, IDC_OB_DISTANCE,
                   IDC_OB_SIGN_BUTTON, IDC_OB_MATERIAL_BUTTON})
        Enable(id, live);
    // An empty caption switches a button off, because Button returns at once when it finds none.
    SetCaption(IDC_BUTTON3, IsLiveKind(Kind()) && set != 0 && !c.reobservation ? u"自動" : u"");
    const bool foresight = Kind() == records::kCtrlForesight || Kind() == records::kCtrlForesightAlt;
    SetCaption(IDC_BUTTON2,
               foresight && first && GetIntJkn(u"InpHoho") == 0 && c.settings.autoName ? u"名称作成" : u"");
}

// The distance fields show only while the box is both visible and ticked; visible but unticked,
// their placeholders stand in the same spot.
void ObservationScreen::ShowDistanceFields() {
    const bool shown = Shown(IDC_OB_DISTANCE);
    const bool on = shown && IsDlgButtonChecked(IDC_OB_DISTANCE) == BST_CHECKED;
    for (int id : {IDC_OB_SD1, IDC_OB_SD2}) {
        Show(id, on);
        Enable(id, on && !Superseded());
    }
    Show(IDC_OB_SD1_PLACE, shown && !on);
    Show(IDC_OB_SD2_PLACE, shown && !on);
}

void ObservationScreen::FaceHandling() {
    const Context& c = Ctx();
    const int set = m_record.setIndex;
    const bool foresight = Kind() == records::kCtrlForesight || Kind() == records::kCtrlForesightAlt;
    // Yes only sets a flag, and the face is left alone: LoadStep starts the automatic run once the
    // step is filled in.
    if (foresight && set == 1 && !c.reobservation &&
        Box(u"1rの観測を終了しました。\n1L以降の観測を自動計測で\n行いますか？", u"確認",
            MB_YESNO | MB_ICONQUESTION) == IDYES) {
        m_startAutomatic = true;
        return;
    }
    const bool faceTwo = TSLINKGetAngleFace() != 0;
    // 1L and 2L need face two, the others face one. The operator is warned before a turn, except
    // at 2r, where the instrument turns without a prompt. Back at a 1r backsight only the
    // telescope is reversed, unless this is a reobservation.
    if (set == 1 || set == 2) {
        if (!faceTwo) {
            Box(u"機器を反転します。\n[OK]を押してください。", u"確認", MB_ICONINFORMATION);
            TSLINKReverseAngle();
        }
    } else if (faceTwo) {
        if (set == 0 && IsBacksightKind(Kind()) && !c.reobservation) {
            Box(u"望遠鏡を反転します。\n[OK]を押してください。", u"確認", MB_ICONINFORMATION);
            TSLINKReverseVAngle();
        } else if (set == 3) {
            TSLINKReverseAngle();
        } else {
            Box(u"機器を反転します。\n[OK]を押してください。", u"確認", MB_ICONINFORMATION);
            TSLINKReverseAngle();
        }
    }
    // The face is read again instead of reusing faceTwo, because the turn above may have changed
    // it.
    if (set == 2 && IsBacksightKind(Kind()) && TSLINKGetAngleFace() != 0)
        TSLINKInputHAngle(972000);
}

// Writes half-set, kind and point for the instrument's second face, for example "1r:後視:   12". The
// name replaces the number when InpHoho is on and a name has been entered; without a point the
// text is cleared.
void ObservationScreen::RefreshFace2Text() {
    if (m_no.IsNull() || m_no.GetPno() == kNoValue) {
        TSLINKClrFace2String();
        return;
    }
    const std::u16string name = m_name.GetPnm().GetString();
    const std::u16string point = GetIntJkn(u"InpHoho") != 0 && !name.empty()
                                     ? name
                                     : format(u"%5ld", static_cast<long>(m_no.GetPno()));
    const char16_t* what =
        Kind() == records::kCtrlBacksight || Kind() == records::kCtrlOldBacksight ? u"後視" : u"視準";
    TSLINKSetFace2String(format(u"%s:%s:%s", kHalfSets[m_record.setIndex % 6], what, point.c_str()).c_str());
}

// The distance is stopped before the angles are read. Both angles are then marked as instrument
// values, which clears an earlier keyed mark.
void ObservationScreen::ReadAngles() {
    StopDistance();
    TSLINKPlaySound(1);
    m_source[0] = m_source[1] = 9;
    m_ha.SetSec(TSLINKGetAngleData(1));
    m_va.SetSec(TSLINKXchgV0Dir(TSLINKGetAngleData(3)));
}

// Checks the fields and stores the step. Every early return leaves the same step on screen to be
// corrected, though m_record may already hold some of the entered values.
void ObservationScreen::Record() {
    Context& c = Ctx();
    StopDistance();
    ObservationRecord& r = m_record;
    const int set = r.setIndex;
    if (set >= 2 && m_va.IsNull()) {
        // The second set takes the vertical angle of the same target in the first.
        const int from = set == 2 ? 1 : 0;
        // 2L borrows from 1L and 2r from 1r, so the angle comes from the same face. If no such
        // reading is found the field stays empty and the Required check below stops the recording.
        const int k = r.kind == records::kCtrlBacksight
                          ? CtrlBacksightOf(from)
                          : CtrlForesightOf(m_no.IsNull() ? 0 : m_no.GetPno(), from);
        if (k >= 0) {
            m_va.SetVal(Dms(Table().entries[static_cast<size_t>(k)].va));
            r.va = m_va.GetVal();
        }
    }
    TakeEntryFields(r, Shown(IDC_OB_TARGET_HEIGHT), Shown(IDC_OB_SIGN), Shown(IDC_OB_MATERIAL),
                    Shown(IDC_OB_REMARK));
    if (m_no.IsNull() || m_no.GetPno() == kNoValue) {
        Box(u"観測点を入力してください。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    const bool vaShown = Shown(IDC_OB_VA);
    const bool sdShown = Shown(IDC_OB_SD1);
    // The tests stop at the first empty field, so the user gets one message at a time. Distances
    // are demanded only while their fields are shown, and stored as 0 otherwise.
    if (!Required(m_ha, u"水平角を入力してください。") || !Required(m_va, u"鉛直角を入力してください。") ||
        (sdShown && !Required(m_sd1, u"斜距離１を入力してください。")) ||
        (Shown(IDC_OB_SD2) && !Required(m_sd2, u"斜距離２を入力してください。")))
        return;
    r.pointNo = m_no.GetPno();
    r.ha = m_ha.GetVal();
    r.va = m_va.GetVal();
    r.sd1 = sdShown ? m_sd1.GetVal() : 0;
    r.sd2 = Shown(IDC_OB_SD2) ? m_sd2.GetVal() : 0;
    r.distanceFlag = static_cast<uint8_t>(DistanceTicked() ? 1 : 0);

    // The face is judged from the vertical angle itself, so a keyed value is checked like a
    // measured one. 1r needs left true and reversed is false; if left is false too, the two are
    // equal and the reading is refused.
    const bool left = IsFaceLeftIn(TSLINKGetCnfMode(10), r.va) != 0;
    const bool reversed = set == 1 || set == 2;
    if (left == reversed) {
        TSLINKSetFace2String(reversed ? u"反側で観測下さい" : u"正側で観測下さい");
        Box(reversed ? u"反側で観測してください。" : u"正側で観測してください。", u"エラー", MB_ICONHAND);
        RefreshFace2Text();
        return;
    }
    // One keyed value among those shown marks the whole reading as keyed; a hidden field's mark
    // does not count.
    const bool keyed = m_source[0] == 1 || (vaShown && m_source[1] == 1) || (sdShown && m_source[2] == 1) ||
                       (Shown(IDC_OB_SD2) && m_source[3] == 1);
    r.source = keyed ? 1 : 9;
    // Stepping through a stored reading that nobody changed stores nothing again.
    ObservationRecord stored;
    if (m_exists && !m_automatic && ReadObservationRecordAt(m_index, &stored) == 1 &&
        SameReading(stored, r, true)) {
        m_no.PutPnonm();
        LoadStep(m_index + 1);
        return;
    }
    double coordinate = 0, observed = 0, difference = 0;
    // A result of 1 only asks: OK stores the reading in spite of the difference, and cancel leaves
    // the step open.
    if (BacksightDistanceCheck(r, &coordinate, &observed, &difference) == 1) {
        WCHAR a[40] = {}, b[40] = {}, d[40] = {};
        Calc_fmpr(coordinate, 1, 3, 1, a);
        Calc_fmpr(observed, 1, 3, 1, b);
        Calc_fmpr(difference, 1, 3, 1, d);
        const std::u16string text =
            format(u"座標点間距離：%sm\n観測点間距離：%sm\n点間距離差　：%sm", a, b, d);
        if (Box(text.c_str(), u"後視点間検査", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
            return;
    }
    // Only a new 1r foresight whose number is not found is appended with its name; in the other
    // cases the point fields write back through PutPnonm.
    const bool newForesight = !m_exists && set == 0 && r.kind == records::kCtrlForesight;
    if (newForesight && r.pointNo > 0 && JZaSearchNo(r.pointNo) < 0)
        JZaAppendNoName(r.pointNo, m_name.GetPnm().GetString());
    else
        m_no.PutPnonm();
    // A refused reading has been told. By hand the step stays, as entered, to be stored again:
    // the next step would take the place after one the table does not hold. An automatic set
    // goes on; its driver comes back to the target still open.
    if (StoreObservation(c.currentStation, m_index, r) < 0 && !m_automatic)
        return;
    TSLINKSetFrontPointAngle(Seconds(r.ha), TSLINKXchgV0Dir(Seconds(r.va)));
    // In an automatic run the driver chooses the next target, so the table's next index is not
    // used.
    if (m_automatic)
        PostMessage(WM_AUTOSTEP, 1, 0);
    else
        LoadStep(m_index + 1);
}

// Reached from LoadStep when no step is left, and mostly goes back into it. Reobservation is
// closed before the check opens, and the guard ends with the inner block, so events are back to
// their earlier state before the result is acted on.
void ObservationScreen::StationComplete() {
    Context& c = Ctx();
    if (c.reobservation)
        FinishReobservation();
    int result = IDCANCEL;
    {
        EventsOff off(*this);
        AccuracyCheckScreen check(this);
        result = static_cast<int>(check.DoModal());
    }
    const int slot = c.currentStation;
    switch (result) {
    case IDOK:
        SetStationEndTime(slot, false);
        // The last slot is never passed: at kMaxStations - 1 the current station stays where it
        // is.
        if (c.currentStation < kMaxStations - 1)
            ++c.currentStation;
        Program::Get().SwitchScreen(IDD_STATION);
        return;
    case IDC_AC_REOBSERVE1:
    case IDC_AC_REOBSERVE2:
        SetStationEndTime(slot, true);
        // A refusal has been reported; the station stays complete and the check comes again.
        MarkReobservation(result == IDC_AC_REOBSERVE1 ? 0 : 2);
        return LoadStep(Table().count);
    case IDC_AC_RESTART:
        RestartStation(slot); // a refusal has been reported
        // The table is read again from the store, so the screen starts from what is really there
        // whether or not the restart went through.
        LoadStationObservations(slot);
        return LoadStep(0);
    default:
        // m_index already points past the last reading, so leaving the check shows that reading
        // again: 12 goes back to 11. An empty table stays at 0.
        return LoadStep(std::max(m_index - 1, 0));
    }
}

// Guards nest. An inner one finds events already off and returns, leaving the held steps; only the
// outermost releases them, as fresh messages in their old order. If the window is gone by then
// they are dropped.
ObservationScreen::EventsOff::~EventsOff() {
    m_screen.m_events = m_was;
    if (!m_was)
        return;
    for (WPARAM step : m_screen.m_heldSteps)
        if (m_screen.m_hWnd)
            m_screen.PostMessage(WM_RECSTEP, step, 0);
    m_screen.m_heldSteps.clear();
}

LRESULT ObservationScreen::OnRecordStep(WPARAM step, LPARAM) {
    if (!m_events) {
        // Posted before a box opened and dispatched by the box's loop: run inside it, the step
        // would record over the half-done one that opened the box, so it waits for the box.
        m_heldSteps.push_back(step);
        return 0;
    }
    EventsOff off(*this);
    switch (step) {
    case 0:
    case 3:
        // With a distance ticked but still missing, nothing is recorded yet: the measurement
        // starts and the handler returns. The distance event later posts the step that
        // TakeDistance chooses. Event 40 starts the same measurement with m_pending false.
        if (DistanceTicked() && (m_sd1.IsNull() || m_sd1.GetVal() == 0)) {
            m_pending = true;
            m_distanceCount = 2;
            m_phase = 1;
            TSLINKStartDist();
            return 0;
        }
        ReadAngles();
        Record();
        return 0;
    case 1:
        ReadAngles();
        Record();
        return 0;
    case 2:
        // Reads the angles into the fields without recording them.
        ReadAngles();
        return 0;
    default:
        return 0;
    }
}

// Step 0 starts the run, 1 asks for the next target, 2 ends a set pair, 3 finishes and 4 aborts
// with a reason. Next's results are posted back as steps, so its values and these cases must
// agree. Steps 1 to 4 do nothing once m_automatic is false, so messages still queued after an
// abort have no effect.
LRESULT ObservationScreen::OnAutoStep(WPARAM step, LPARAM reason) {
    Context& c = Ctx();
    switch (step) {
    case 0:
        m_automatic = true;
        TSLINKSetCnfMode(101, 1);
        PostMessage(WM_AUTOSTEP, 1, 0);
        return 0;
    case 1: {
        if (!m_automatic)
            return 0;
        const int result = m_progress->Next();
        if (result == kTurning)
            LoadStep(Table().count);
        else
            PostMessage(WM_AUTOSTEP, static_cast<WPARAM>(result), 0);
        return 0;
    }
    case 2:
        if (!m_automatic)
            return 0;
        // The sound depends on the pair just finished, so it has to come before the pair is
        // changed.
        if (m_semiAutomatic != 0)
            SoundBeep(c.currentSetPair == 0 ? 8 : 9, 1);
        if (c.currentSetPair == 0)
            c.currentSetPair = 2;
        PostMessage(WM_AUTOSTEP, 1, 0);
        return 0;
    case 3:
        if (m_automatic)
            FinishAutomatic();
        return 0;
    case 4:
        if (m_automatic)
            AbortAutomatic(reason);
        return 0;
    default:
        return 0;
    }
}

// The dialog writes the chosen mode through the pointer. Step 0 is posted, so the run begins only
// after the click that led here has returned and its event guard is released.
void ObservationScreen::StartAutomatic() {
    m_semiAutomatic = 0;
    AutoStartScreen start(&m_semiAutomatic, this);
    if (start.DoModal() != IDOK)
        return;
    m_progress->ShowWindow(SW_SHOW);
    m_progress->Reset(RemainingCtrl().total);
    PostMessage(WM_AUTOSTEP, 0, 0);
}

// m_automatic is cleared first, so that LoadStep treats what follows as work by hand. The mode set
// at step 0 is undone and the instrument is brought back to face one.
void ObservationScreen::FinishAutomatic() {
    m_automatic = false;
    TSLINKSetCnfMode(101, 0);
    if (TSLINKGetAngleFace() != 0)
        TSLINKReverseAngle();
    if (TSLINKGetMsrMode(2) == 0)
        TSLINKPrismHold(0);
    SoundBeep(29, 0);
    LoadStep(Table().count); // the station is complete: its accuracy check
}

// Nothing stored is removed and the step stays loaded, so work can go on by hand. Reasons 1 and 2
// come from events 32 and 25; any other value is reported as the cancel button.
void ObservationScreen::AbortAutomatic(LPARAM reason) {
    m_automatic = false;
    TSLINKSetCnfMode(101, 0);
    StopDistance();
    m_progress->ShowWindow(SW_HIDE);
    const char16_t* text = reason == 1 ? u"プリズムが見つからないため、\n処理を中止しました。"
                           : reason == 2 ? u"測距が行えないため、\n処理を中止しました。"
                                         : u"[中止]ボタンにより処理が\n中止されました。";
    Box(text, u"自動対回観測の中止", MB_ICONHAND);
}

LRESULT ObservationScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    // Events arriving while a guard is active are dropped, unlike record steps, which are kept for
    // later.
    if (!m_events)
        return 0;
    const bool live = !Superseded();
    switch (code) {
    case 0:
    case 1:
        StopDistance();
        break;
    case 20:
    case 21:
    case 22:
        // The constant is noted before the distance is taken, because TakeDistance may lead to a
        // posted step that records it. A negative step posts nothing.
        m_record.prismConstant = PrismConstantInUse();
        ShowPrismConstant();
        if (const int step = TakeDistance(m_distanceCount); step >= 0)
            PostMessage(WM_RECSTEP, static_cast<WPARAM>(step), 0);
        break;
    case 12:
    case 14:
    case 15:
    case 30:
        if (const int step = AutomaticEvent(static_cast<unsigned>(code), FirstSetDistance); step >= 0)
            PostMessage(WM_RECSTEP, static_cast<WPARAM>(step), 0);
        break;
    case 25:
    case 32:
        if (FullAutomatic()) {
            m_progress->ShowWindow(SW_HIDE);
            PostMessage(WM_AUTOSTEP, 4, code == 32 ? 1 : 2);
        }
        break;
    case 24:
    case 50:
        // A stored reading keeps the constant it was measured with; only a new one follows the
        // instrument's change.
        if (!m_exists) {
            m_record.prismConstant = PrismConstantInUse();
            ShowPrismConstant();
        }
        break;
    case 40:
        // Events 40, 41, 42 and 70 would change or store the reading, so a superseded one ignores
        // them.
        if (live) {
            m_pending = false;
            if (DistanceTicked()) {
                m_phase = 1;
                m_distanceCount = 2;
                TSLINKStartDist();
            }
        }
        break;
    case 41:
        if (live)
            PostMessage(WM_RECSTEP, 0, 0);
        break;
    case 42:
        if (live)
            PostMessage(WM_RECSTEP, 2, 0);
        break;
    case 70:
        if (live) {
            m_record.prismConstant = 0;
            ShowPrismConstant();
            TakeMeasurement(DistanceTicked() ? 2 : 0);
            GetDlgItem(IDC_BUTTON5)->SetFocus();
        }
        break;
    default:
        break;
    }
    return 0;
}

BOOL ObservationScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // A running distance is stopped before the button acts, so it cannot arrive in a step the
    // button is leaving. These clicks end here and do not reach the base class.
    if (code == BN_CLICKED && id >= IDC_BUTTON0 && id <= IDC_BUTTON5) {
        StopDistance();
        EventsOff off(*this);
        Button(id);
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_OB_HALF_BUTTON) {
        StopDistance();
        EventsOff off(*this);
        HalfSetButton();
        return TRUE;
    }
    if (code == BN_CLICKED && (id == IDC_OB_SIGN_BUTTON || id == IDC_OB_MATERIAL_BUTTON)) {
        StopDistance();
        EventsOff off(*this);
        PickClasses();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_OB_DISTANCE) {
        // The tick goes into the record at once, and the fields follow it without the step being
        // reloaded.
        m_record.distanceFlag =
            static_cast<uint8_t>(IsDlgButtonChecked(IDC_OB_DISTANCE) == BST_CHECKED ? 1 : 0);
        ShowDistanceFields();
        return TRUE;
    }
    // A height left empty becomes 0 when the focus leaves it.
    if (code == CBN_KILLFOCUS && id == IDC_OB_TARGET_HEIGHT && m_height.IsNull())
        m_height.SetVal(0);
    TrackValueFocus(kValueIds, id, code);
    if (code == EN_KILLFOCUS && (id == IDC_OB_POINT_NO || id == IDC_OB_POINT_NAME))
        RefreshFace2Text();
    return ProgramScreen::OnCommand(wParam, lParam);
}

// Moves to the row CtrlNextReadingOf gives for this point and half-set; a negative result or the
// row already shown changes nothing.
void ObservationScreen::HalfSetButton() {
    const int point = m_no.IsNull() ? 0 : m_no.GetPno();
    const int k = CtrlNextReadingOf(point, m_record.setIndex);
    if (k >= 0 && k != m_index)
        LoadStep(k);
}

void ObservationScreen::Button(int id) {
    Context& c = Ctx();
    CString caption;
    GetDlgItemText(id, caption);
    if (caption.IsEmpty())
        return;
    switch (id) {
    case IDC_BUTTON0:
        // A station cannot be left in the middle of a reobservation. Otherwise a missing end time
        // only asks for confirmation, and leaving does not write one.
        if (c.reobservation) {
            Box(u"再測作業中は、終了できません。", u"エラー", MB_ICONHAND);
            return;
        }
        if (c.stations[static_cast<size_t>(c.currentStation)].endFlag == 0 &&
            Box(u"観測終了時刻が書き込まれません。\n終了してよろしいですか？", u"確認",
                MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return;
        if (c.currentStation < kMaxStations - 1)
            ++c.currentStation;
        Program::Get().SwitchScreen(IDD_STATION);
        return;
    case IDC_BUTTON2:
        if (m_no.IsNull() || m_no.GetPno() == kNoValue) {
            Box(u"観測点Noを入力してください。", u"入力エラー", MB_ICONHAND);
            m_no.SetFocusPnonm();
            return;
        }
        m_name.SetVal(AutoName().c_str());
        return;
    case IDC_BUTTON3:
        if (RemainingCtrl().total == 0) {
            Box(u"自動対回観測を行う点が\n存在しません。", u"確認", MB_ICONHAND);
            return;
        }
        StartAutomatic();
        return;
    case IDC_BUTTON4:
        // Going back from the first step leads to the station screen.
        if (m_index > 0)
            LoadStep(m_index - 1);
        else
            Program::Get().SwitchScreen(IDD_STATION);
        return;
    case IDC_BUTTON5:
        Record();
        return;
    default:
        return;
    }
}

// The bar works as a pair of arrows: only the scroll code is passed on, and the position is
// ignored.
void ObservationScreen::OnVScroll(UINT code, UINT, CScrollBar*) {
    StepPointFields(code, m_no, m_name);
}

// Windows sends this message before it destroys the child controls, so the height list can still
// be read here.
void ObservationScreen::OnDestroy() {
    if (m_progress && m_progress->GetSafeHwnd() != nullptr)
        m_progress->DestroyWindow();
    TSLINKClrFace2String();
    // The list as it stands: a height typed at this station is offered at the next.
    formkit::SaveHeightHistory(m_height);
    ProgramScreen::OnDestroy();
}

} // namespace olza::setobs
