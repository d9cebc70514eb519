/*
 * Drives the screen on which one station's readings are taken, looked through, corrected, inserted
 * and deleted. ShowEntry is the hub: it loads the entry at an index into m_record, lays out the
 * fields for its kind and face step, and fills them. Instrument events then put distances and
 * angles into the fields and post record steps, which lead to Record; that checks the fields,
 * stores the reading and moves on to the next entry, the next set or the end of the station.
 * Whatever opens a dialog closes m_gate first, because instrument events are dropped while it is
 * closed. An automatic run uses the same path, with its targets supplied by the run window and its
 * steps posted as WM_AUTOSTEP.
 */
#include "programs/planeobs/observation_screen.h"

#include "programs/planeobs/accuracy_dialogs.h"
#include "programs/planeobs/figure_dialogs.h"
#include "programs/planeobs/obs_math.h"
#include "programs/planeobs/planeobs_resource.h"
#include "programs/planeobs/program.h"
#include "programs/planeobs/same_point_dialog.h"
#include "programs/planeobs/search_dialogs.h"
#include "programs/planeobs/sets_resource.h"
#include "programs/planeobs/views_resource.h"

#include "common/shell_messages.h"
#include "libs/formkit/height_history.h"
#include "libs/formkit/message_box.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/attrkit/attrkit.h"
#include "outside/beeper/beeper.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/queue.h"

#include <cmath>
#include <numbers>

namespace olza::planeobs {

namespace {

// Stands for an empty angle or distance field. It lies far outside the range of real values, so
// ValueOf can return it in place of a number.
constexpr double kNone = 1.0e9;
// The empty value of the point number and attribute fields. Both are turned back to 0 or refused
// before a reading is stored, so it must not reach a record.
constexpr int kNoNumber = 999999999;
// Indexed by face step. Steps 0 and 1 belong to the first set, 2 and 3 to the second, 4 and 5 to
// the third; r is the direct face and L the reverse one, so 0, 3 and 4 are direct and 1, 2 and 5
// reverse.
constexpr const char16_t* kFaceLabels[6] = {u"1r", u"1L", u"2L", u"2r", u"3r", u"3L"};
// Indexed by point type, and added to the type combo in this order, so the combo's selection is
// the type itself.
constexpr const char16_t* kTypeNames[4] = {u"多角点", u"境界点", u"突出点", u"現況点"};
constexpr const char16_t* kShortNames[4] = {u"多角", u"境界", u"突出", u"現況"};

double SecondsToDms(int seconds) {
    double v = seconds;
    Calc_secdms(&v);
    return v;
}

// Rounded, not cut off: a conversion that ends at 4529.9999 must still give 4530 seconds.
int DmsToSeconds(double dms) {
    Calc_dmssec(&dms);
    return static_cast<int>(std::llround(dms));
}

double Radians(double dms) {
    Calc_dmsrad(&dms);
    return dms;
}

bool IsBacksightKind(int kind) {
    return kind == kKindBacksight || kind == kKindOldBacksight;
}

// The values a record step would store against the stored ones, as the edits round them.
bool SameReading(const ObservationRecord& a, const ObservationRecord& b) {
    auto near = [](double x, double y, double within) { return std::fabs(x - y) < within; };
    // The tolerances sit below what the fields can show: angles have four decimals, so one second
    // is 0.0001, and lengths have three, so 0.0005 is half a millimetre. Distance flags are
    // compared as yes or no, since their stored number may differ.
    return a.kind == b.kind && a.pointNo == b.pointNo && a.pointType == b.pointType &&
           a.faceStep == b.faceStep && (a.distanceFlag != 0) == (b.distanceFlag != 0) &&
           a.source == b.source && a.attribute == b.attribute && near(a.ha, b.ha, 1e-6) &&
           near(a.va, b.va, 1e-6) && near(a.sd1, b.sd1, 5e-4) && near(a.sd2, b.sd2, 5e-4) &&
           near(a.targetHeight, b.targetHeight, 5e-4);
}

} // namespace

// The four value fields share one enter and one leave handler, which go through all four values
// instead of asking which field sent the message.
BEGIN_MESSAGE_MAP(ObservationScreen, ProgramScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_MESSAGE(WM_RECORDSTEP, OnRecordStep)
ON_MESSAGE(WM_AUTOSTEP, OnAutoStep)
ON_BN_CLICKED(IDC_BUTTON0, OnPage)
ON_BN_CLICKED(IDC_BUTTON1, OnButton1)
ON_BN_CLICKED(IDC_BUTTON2, OnButton2)
ON_BN_CLICKED(IDC_BUTTON3, OnButton3)
ON_BN_CLICKED(IDC_BUTTON4, OnButton4)
ON_BN_CLICKED(IDC_BUTTON5, OnButton5)
ON_CBN_SELCHANGE(IDC_POINT_TYPE, OnTypeChanged)
ON_EN_SETFOCUS(IDC_HA, OnValueEnter)
ON_EN_SETFOCUS(IDC_VA, OnValueEnter)
ON_EN_SETFOCUS(IDC_SD1, OnValueEnter)
ON_EN_SETFOCUS(IDC_SD2, OnValueEnter)
ON_EN_KILLFOCUS(IDC_HA, OnValueLeft)
ON_EN_KILLFOCUS(IDC_VA, OnValueLeft)
ON_EN_KILLFOCUS(IDC_SD1, OnValueLeft)
ON_EN_KILLFOCUS(IDC_SD2, OnValueLeft)
ON_BN_CLICKED(IDC_MEASURE_DISTANCE, OnDistanceCheck)
ON_BN_CLICKED(IDC_SIGHT_CHECK, OnSightCheck)
ON_BN_CLICKED(IDC_ATTRIBUTE_CHOICE, OnAttribute)
ON_BN_CLICKED(IDC_FACE_BUTTON, OnFaceButton)
ON_CBN_KILLFOCUS(IDC_TARGET_HEIGHT, OnHeightLeft)
ON_CBN_KILLFOCUS(IDC_ATTRIBUTE, OnAttributeLeft)
ON_EN_KILLFOCUS(IDC_POINT_NO, SetFace2String)
ON_EN_KILLFOCUS(IDC_POINT_NAME, SetFace2String)
ON_WM_DESTROY()
END_MESSAGE_MAP()

ObservationScreen::ObservationScreen() : ProgramScreen(IDD_OBSERVATION), m_work(Program::Get().work) {}

ObservationScreen::~ObservationScreen() = default;

// Instrument events that arrive while the box is open are dropped by OnInstrumentEvent, so they
// cannot change the entry behind it. Callers may already hold the gate closed themselves.
int ObservationScreen::Box(const char16_t* text, const char16_t* caption, unsigned type) {
    GateClosed gate(m_gate);
    return TDialog::TMessageBox(text, caption, type);
}

// Types above 3 use the conditions of type 3, which keeps the index inside the four known types.
const TypeCounts& ObservationScreen::Counts() const {
    return m_work.ctx.conditions.types[std::min<int>(m_record.pointType, 3)];
}

// An inserted reading counts as a target before it has been recorded.
bool ObservationScreen::IsTargetKind() const {
    return m_record.kind == kKindTarget || m_record.kind == kKindOldTarget || m_record.kind == kEntryInserted;
}

// The fields must be linked before ShowEntry fills them. The figure window comes last, which is
// why its other users test m_figure first.
BOOL ObservationScreen::OnInitDialog() {
    m_hasPrevious = false;
    ProgramScreen::OnInitDialog();
    m_type.SubclassDlgItem(IDC_POINT_TYPE, this);
    for (const char16_t* t : kTypeNames)
        m_type.AddString(t);
    CheckDlgButton(IDC_SIGHT_CHECK, m_work.settings.sijunKyoriChk ? BST_CHECKED : BST_UNCHECKED);
    const short angleRounding = static_cast<short>(GetIntJkn(u"AngHoho"));
    LinkCombo(m_height, IDC_TARGET_HEIGHT, m_work.settings.targetHeight, -9.999, 99.999, 3, 2);
    formkit::FillHeightHistory(m_height);
    LinkCombo(m_attribute, IDC_ATTRIBUTE, kNoNumber, 0, 9999, 4);
    formkit::FillComboHistory(m_attribute, kSettingsProgram, u"Zk");
    LinkEdits(m_no, IDC_POINT_NO, m_name, IDC_POINT_NAME);
    // ddd.mmss with four decimals: whole seconds.
    LinkEdit(m_ha, IDC_HA, kNone, 4, angleRounding, 8);
    LinkEdit(m_va, IDC_VA, kNone, 4, angleRounding, 8);
    LinkEdit(m_sd1, IDC_SD1, kNone, 0, 9999.999, 3, 4);
    LinkEdit(m_sd2, IDC_SD2, kNone, 0, 9999.999, 3, 4);
    // In mode 1 the angles and distances cannot be typed; Record also refuses changes to them in
    // stored readings.
    if (Program::Get().mode == 1)
        for (TEdit* e : {static_cast<TEdit*>(&m_ha), static_cast<TEdit*>(&m_va), static_cast<TEdit*>(&m_sd1),
                         static_cast<TEdit*>(&m_sd2)})
            e->SetReadOnly(TRUE);
    // A station opened again goes on where it was left, past the readings already stored.
    const int first = m_work.ResumeEntry(&m_newKind);
    ShowEntry(first);
    m_figure = std::make_unique<ConfirmFigureDialog>(m_work);
    m_figure->Create(IDD_CONFIRM_FIGURE, this);
    // FALSE tells the dialog manager to leave the focus alone, because ShowEntry may already have
    // placed it.
    return FALSE;
}

// The histories are saved here because the combos still exist: a window gets WM_DESTROY before its
// children are destroyed.
void ObservationScreen::OnDestroy() {
    TSLINKClrFace2String();
    formkit::SaveHeightHistory(m_height);
    formkit::SaveComboHistory(m_attribute, kSettingsProgram, u"Zk");
    ProgramScreen::OnDestroy();
}

// Reads the control's own style bit, not whether it can be seen on the display, so the answer is
// right even while the screen itself is still hidden, as during OnInitDialog. Record and
// OnRecordStep rely on it to decide which values are required.
bool ObservationScreen::Shown(int id) {
    CWnd* w = GetDlgItem(id);
    return w != nullptr && (w->GetStyle() & WS_VISIBLE) != 0;
}

void ObservationScreen::ShowItem(int id, bool on) {
    if (CWnd* w = GetDlgItem(id))
        w->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

// The index may be that of a stored reading, of an inserted place, or one past the end for a new
// reading. m_newKind must be set beforehand, as it decides what a new entry starts as. Unsaved
// field contents are lost.
void ObservationScreen::ShowEntry(int index) {
    // Measuring is stopped and the pending record dropped first, or a late distance could be
    // recorded under the entry about to be shown.
    TSLINKStopDist();
    m_recordAfter = false;
    m_entry = index;
    StationContext& ctx = m_work.ctx;
    // The backsight angle the instrument shows its direction against.
    const int set = m_work.currentSet;
    const bool reverse = TSLINKGetAngleFace() != 0;
    // Picks the step of the current set that matches the instrument's face. With currentSet 2, a
    // reversed instrument gives step 2 and a direct one step 3; with currentSet 4 it is the other
    // way round, 5 and 4.
    int face = set == 0 ? (reverse ? 1 : 0) : set == 2 ? (reverse ? 2 : 3) : (reverse ? 5 : 4);
    int bs = ctx.BacksightEntry(face);
    // Entries hold radians and the instrument takes whole arc seconds; -1 is passed when that step
    // has no backsight yet.
    TSLINKSetBackSight(
        bs >= 0 ? static_cast<int>(ctx.entries[static_cast<size_t>(bs)].ha * 206264.80624709636) : -1);

    int kind = m_newKind;
    // 1 means a reading is stored at this index. In the other cases the record is only a starting
    // point, completed below.
    m_viewing = m_work.PrepareObservation(index, &m_record, &kind) == 1;
    m_inserted = !m_viewing && static_cast<size_t>(index) < ctx.entries.size() &&
                 ctx.entries[static_cast<size_t>(index)].kind == kEntryInserted;
    // A new target taken by hand still has to be matched with an earlier reading. Discriminate
    // does that when its angles are read; a run or a set measured again already knows its point.
    m_pending =
        !m_viewing && !m_inserted && m_record.kind == kKindTarget && !m_work.remeasure && !m_autoRunning;
    // The name of a proposed default point, shown with its number as the type combo shows it.
    std::u16string defaultName;
    if (!m_viewing) {
        // A new entry gets its point from one of three places: the run's current target, the list
        // of readings to repeat, or a default or proposed point.
        if (m_autoRunning && m_autoRun) {
            const AutoCurrent& t = m_autoRun->CurrentTarget();
            m_record.kind = t.kind;
            m_record.faceStep = static_cast<uint8_t>(t.faceStep);
            m_record.pointType = static_cast<uint8_t>(t.type);
            m_record.pointNo = t.pointNo;
            m_record.distanceFlag = static_cast<uint8_t>(t.distanceFlag);
            m_record.prismConstant = t.prismConstant;
            // The second face of the first set needs the constant its point was measured with. It
            // is kept in millimetres and set in metres: 30 becomes 0.030.
            if (t.faceStep == 1 && t.distanceFlag && Counts().distance > 1)
                TSLINKSetCnfFactor(20, t.prismConstant * 0.001);
            // The layout below follows the box: no distances left over from the previous target.
            CheckDlgButton(IDC_MEASURE_DISTANCE, t.distanceFlag ? BST_CHECKED : BST_UNCHECKED);
        } else if (m_work.remeasure) {
            RemeasureEntry r;
            // When nothing is left to repeat, the record stays as PrepareObservation made it.
            if (m_work.NextRemeasure(&r)) {
                m_record.kind = r.kind;
                m_record.faceStep = static_cast<uint8_t>(r.faceStep);
                m_record.pointType = static_cast<uint8_t>(r.type);
                m_record.pointNo = r.pointNo;
                m_record.distanceFlag = static_cast<uint8_t>(r.distanceFlag);
                m_record.prismConstant = r.prismConstant;
            }
        } else if (IsTargetKind() && m_record.faceStep == 0 && m_record.pointNo == 0) {
            // A new target, appended or inserted, starts on its type's default point.
            int number = 0;
            TargetDefault(m_record.pointType, &number, &defaultName);
            m_record.pointNo = number;
        } else if (IsTargetKind() && m_record.faceStep > 0) {
            ProposeNextPoint();
        }
    }
    // The reference for later comparisons: Record skips or refuses a store by it, and OnValueLeft
    // uses it to tell typed values from stored ones. It has to be taken after the point is
    // settled.
    m_original = m_record;
    // The layout follows the box: no distances left over from the previous entry.
    CheckDlgButton(IDC_MEASURE_DISTANCE, m_record.distanceFlag ? BST_CHECKED : BST_UNCHECKED);
    Layout();
    // The instrument is turned for a new reading only. Looking through stored ones must not move
    // it, and a run is left out here.
    if (!m_viewing && Connected() && !m_autoRunning)
        TurnFace();
    // The values.
    m_type.SetCurSel(m_record.pointType);
    ShowTypeLabel();
    CheckDlgButton(IDC_MEASURE_DISTANCE, m_record.distanceFlag ? BST_CHECKED : BST_UNCHECKED);
    m_height.SetVal(m_record.targetHeight);
    SetDlgItemText(IDC_PRISM, format(u"%d", m_record.prismConstant).c_str());
    m_attribute.SetVal(m_record.attribute == 0 ? kNoNumber : m_record.attribute);
    // 9 is the normal source of a value and 1 marks one typed by hand. The order is horizontal
    // angle, vertical angle, first distance, second distance.
    for (int& s : m_source)
        s = 9;
    if (m_viewing) {
        m_ha.SetVal(m_record.ha);
        m_va.SetVal(m_record.va);
        m_sd1.SetVal(m_record.distanceFlag ? m_record.sd1 : kNone);
        // A stored second distance of 0 means there was none, so the field stays empty.
        m_sd2.SetVal(m_record.distanceFlag && m_record.sd2 > 0 ? m_record.sd2 : kNone);
        if (m_record.source == 1)
            for (int& s : m_source)
                s = 1;
    } else {
        m_ha.SetVal(kNone);
        m_va.SetVal(kNone);
        m_sd1.SetVal(kNone);
        m_sd2.SetVal(kNone);
    }
    SetDlgItemText(IDC_SOURCE, m_record.source == 1 ? u"1" : u"9");
    m_no.SetPnonm(m_record.pointNo > 0 ? m_record.pointNo : kNoNumber, defaultName.c_str());
    // The computed values read the point field: it holds this entry's number by now, whatever
    // the entry shown before held.
    ShowComputed();
    m_page = 0;
    ShowPage();
    if (m_viewing)
        GetDlgItem(IDC_BUTTON5)->SetFocus();
    else if (m_record.pointNo == 0)
        m_no.SetFocusPnonm();
    else if (!Connected())
        m_ha.SetFocus();
    SetFace2String();
}

// A number of 0 means the type has no usable default, and the point field is then left empty.
void ObservationScreen::TargetDefault(int type, int* number, std::u16string* name) {
    DefaultPoint(type, number, name);
    // Never the backsight's own number: a target recorded as proposed would be stored under it.
    if (*number != 0 && *number == m_work.backsightPoint) {
        *number = 0;
        name->clear();
    }
}

// A backsight is labelled as such whatever its point type, and an entry without a number has no
// label.
void ObservationScreen::ShowTypeLabel() {
    SetDlgItemText(IDC_TYPE_LABEL, m_record.pointNo == 0 ? u""
                                   : IsBacksightKind(m_record.kind)
                                       ? u"後視点"
                                       : kTypeNames[std::min<int>(m_record.pointType, 3)]);
}

// Decides which fields exist for the entry, from its face step, its kind and the counts set for
// its point type. Other methods ask Shown for the result, so it must run again after a change to
// the type, the step or the distance flag.
void ObservationScreen::Layout() {
    const int face = m_record.faceStep;
    const bool target = IsTargetKind();
    const TypeCounts& c = Counts();
    // Either the box or the flag is enough. To hide the distances both must be cleared, which is
    // why callers bring the two into line before calling this.
    const bool distances =
        IsDlgButtonChecked(IDC_MEASURE_DISTANCE) == BST_CHECKED || m_record.distanceFlag != 0;
    ShowItem(IDC_POINT_TYPE, target && face == 0 && !m_work.remeasure);
    // The attribute's label goes with its field: a lone "属性" would name nothing.
    for (int id : {IDC_TARGET_HEIGHT, IDC_TARGET_HEIGHT_LABEL, IDC_PRISM_LABEL, IDC_PRISM, IDC_ATTRIBUTE,
                   IDC_ATTRIBUTE_LABEL, IDC_ATTRIBUTE_CHOICE})
        ShowItem(id, face == 0);
    // On later sets the vertical angle is not shown; Record takes it from the first set instead.
    const bool vertical = face == 0 || (face == 1 && c.vertical != 0);
    ShowItem(IDC_VA, vertical);
    ShowItem(IDC_VA_LABEL, vertical);
    // Example: with a distance count of 1 the first face shows the distance group and the second
    // face does not; with 2 both do.
    const bool group = face == 0 || (face == 1 && c.distance > 1);
    for (int id : {IDC_MEASURE_DISTANCE, IDC_DISTANCE_LABEL, IDC_SD1_LABEL, IDC_SD2_LABEL})
        ShowItem(id, group);
    ShowItem(IDC_SD1, distances && group);
    ShowItem(IDC_SD2, distances && ((face == 0 && c.distance >= 1) || (face == 1 && c.distance > 1)));
    // The choice to check sight distances belongs to the first backsight, and only when distances
    // are measured.
    ShowItem(IDC_SIGHT_CHECK, distances && face == 0 && !target);
    for (int id : {IDC_X, IDC_Y, IDC_Z, IDC_HD, IDC_VD, IDC_X_LABEL, IDC_Y_LABEL, IDC_Z_LABEL, IDC_HD_LABEL,
                   IDC_VD_LABEL})
        ShowItem(id, face == 0 && target);
    ShowItem(IDC_ZERO_HINT, face == 0 && !target);
    SetDlgItemText(IDC_FACE_LABEL, kFaceLabels[std::min(face, 5)]);
    SetDlgItemText(IDC_FACE_BUTTON, kFaceLabels[std::min(face, 5)]);
    ShowItem(IDC_FACE_BUTTON, m_viewing);
    ShowItem(IDC_FACE_LABEL, !m_viewing);
    // Readings of the old kinds can be looked at but not edited.
    const bool old = m_record.kind == kKindOldBacksight || m_record.kind == kKindOldTarget;
    for (int id : {IDC_HA, IDC_VA, IDC_SD1, IDC_SD2, IDC_TARGET_HEIGHT, IDC_ATTRIBUTE, IDC_ATTRIBUTE_CHOICE,
                   IDC_POINT_TYPE, IDC_POINT_NO, IDC_POINT_NAME, IDC_FACE_BUTTON, IDC_MEASURE_DISTANCE})
        Enable(id, !old);
}

// Brings the instrument to the face the step needs and does nothing if it is there already. Going
// from step 1 to step 2 needs no turn, since both are reverse.
void ObservationScreen::TurnFace() {
    const int face = m_record.faceStep;
    const bool reverse = TSLINKGetAngleFace() != 0;
    if ((face == 1 || face == 2 || face == 5) && !reverse)
        TSLINKReverseAngle();
    else if ((face == 0 || face == 3 || face == 4) && reverse) {
        // The first backsight of a normal observation goes through the vertical call instead of
        // the full one.
        if (!IsTargetKind() && face == 0 && !m_work.remeasure)
            TSLINKReverseVAngle();
        else
            TSLINKReverseAngle();
    }
}

void ObservationScreen::ProposeNextPoint() {
    // The qualifier is needed: inside the class the plain name would find this method, not the
    // free function.
    const NextPoint next = planeobs::ProposeNextPoint(m_work.ctx, m_work.currentSet);
    if (!next.found)
        return;
    m_record.faceStep = static_cast<uint8_t>(next.faceStep);
    m_record.pointType = static_cast<uint8_t>(next.type);
    m_record.pointNo = next.pointNo;
    // The point as it was sighted first: the backsight comes back as the backsight, with its
    // own distances, not as a target asking for the targets' ones. An inserted reading stays
    // one: it is stored in front of the next reading whatever it proposes.
    if (m_record.kind != kEntryInserted)
        m_record.kind = next.kind;
    m_record.distanceFlag = static_cast<uint8_t>(next.distanceFlag != 0);
    // Without a distance the constant already in the record is kept.
    if (next.distanceFlag)
        m_record.prismConstant = next.prismConstant;
}

// The loops count on IDC_BUTTON0 to IDC_BUTTON5 being consecutive numbers.
void ObservationScreen::ShowPage() {
    static const char16_t* const kPage0[6] = {u"P2→", u"対終", u"確認図", u"自動", u"<前へ", u"次へ>"};
    const bool readOnly = Program::Get().mode == 1;
    const bool old = m_record.kind == kKindOldBacksight || m_record.kind == kKindOldTarget;
    // The backsight on an even step opens its set, so the second page lets it be neither deleted
    // nor pushed back by an insertion.
    const bool fixedBacksight = IsBacksightKind(m_record.kind) && m_record.faceStep % 2 == 0;
    if (m_page == 0) {
        for (int i = 0; i < 6; ++i)
            SetCaption(IDC_BUTTON0 + i, kPage0[i]);
        // All are switched on first because the other page may have left some off; the exceptions
        // follow.
        for (int i = 0; i < 6; ++i)
            Enable(IDC_BUTTON0 + i, true);
        Enable(IDC_BUTTON1, !m_inserted);
        Enable(IDC_BUTTON4, !m_inserted);
        // An automatic run needs a first reading beside the backsight, and none while a set is
        // measured again.
        Enable(IDC_BUTTON3, m_work.ctx.entries.size() >= 2 && !m_work.remeasure);
    } else {
        SetCaption(IDC_BUTTON0, u"P1→");
        SetCaption(IDC_BUTTON1, u"終了");
        SetCaption(IDC_BUTTON2, IsTargetKind() && m_record.faceStep == 0 ? u"後視ﾁｪｯｸ" : u"");
        SetCaption(IDC_BUTTON3, u"検索");
        SetCaption(IDC_BUTTON4, readOnly ? u"" : u"挿入");
        SetCaption(IDC_BUTTON5, readOnly ? u"" : m_inserted ? u"解除" : u"削除");
        // An inserted reading is recorded or taken back before the surveyor goes elsewhere.
        Enable(IDC_BUTTON3, !m_inserted);
        Enable(IDC_BUTTON4, !readOnly && m_viewing && !old && !fixedBacksight);
        Enable(IDC_BUTTON5, !readOnly && (m_viewing || m_inserted) && !old && !fixedBacksight);
    }
}

// Coordinates are worked out for a target on the first direct face once the number, both angles
// and the distances on show are filled in. In other cases the results are cleared, so figures of
// an earlier state do not stay beside new input.
void ObservationScreen::ShowComputed() {
    const bool show = m_record.faceStep == 0 && IsTargetKind() && !m_no.IsNull() && !m_ha.IsNull() &&
                      !m_va.IsNull() && IsDirectFace(m_work.ctx.verticalZeroMode, m_va.GetVal()) &&
                      (!Shown(IDC_SD1) || !m_sd1.IsNull()) && (!Shown(IDC_SD2) || !m_sd2.IsNull());
    if (!show) {
        for (int id : {IDC_X, IDC_Y, IDC_Z, IDC_HD, IDC_VD})
            SetDlgItemText(id, u"");
        return;
    }
    // Works on a copy, so that values merely being typed do not get into m_record.
    ObservationRecord r = m_record;
    r.ha = m_ha.GetVal();
    r.va = m_va.GetVal();
    r.sd1 = Shown(IDC_SD1) ? m_sd1.GetVal() : 0;
    r.sd2 = Shown(IDC_SD2) ? m_sd2.GetVal() : 0;
    r.targetHeight = m_height.IsNull() ? 0 : m_height.GetVal();
    double hd = 0, vd = 0, x = 0, y = 0, z = 0;
    ComputeHdVd(m_work.ctx, r, &hd, &vd);
    ComputeTargetXYZ(m_work.ctx, r, &x, &y, &z);
    SetDlgItemText(IDC_X, format(u"%.3f", x).c_str());
    SetDlgItemText(IDC_Y, format(u"%.3f", y).c_str());
    SetDlgItemText(IDC_Z, format(u"%.3f", z).c_str());
    SetDlgItemText(IDC_HD, format(u"%.3f", hd).c_str());
    SetDlgItemText(IDC_VD, format(u"%.3f", vd).c_str());
}

// Builds the line the instrument shows for the point. Step 0, type 1 and number 12 give "1r:境界:
// 12", the number padded to five places. Without a number the line is cleared.
void ObservationScreen::SetFace2String() {
    if (m_no.IsNull() || m_no.GetPno() == kNoNumber) {
        TSLINKClrFace2String();
        return;
    }
    std::u16string who =
        IsBacksightKind(m_record.kind) ? u"後視" : kShortNames[std::min<int>(m_record.pointType, 3)];
    std::u16string point;
    CString name = m_name.GetPnm();
    // The name is shown only if the setting asks for it and there is one; otherwise the number is.
    if (GetIntJkn(u"InpHoho") != 0 && !name.IsEmpty())
        point = name.GetString();
    else
        point = format(u"%5ld", static_cast<long>(m_no.GetPno()));
    TSLINKSetFace2String(
        format(u"%ls:%ls:%ls", kFaceLabels[std::min<int>(m_record.faceStep, 5)], who.c_str(), point.c_str())
            .c_str());
}

// Factor 21 holds the constant for measuring without a prism and 20 the one for a prism. Both are
// in metres, while the field and the return value are in millimetres.
int ObservationScreen::ShowPrismConstant() {
    const bool nonPrism = TSLINKGetMsrMode(2) != 0;
    const int mm = static_cast<int>(TSLINKGetCnfFactor(nonPrism ? 21 : 20) * 1000);
    SetDlgItemText(IDC_PRISM, format(u"%d", mm).c_str());
    return mm;
}

LRESULT ObservationScreen::OnInstrumentEvent(WPARAM wCode, LPARAM) {
    // Events are dropped, not kept for later, while a dialog is open or a record step is at work.
    if (!m_gate)
        return 0;
    const int code = static_cast<int>(wCode);
    const bool old = m_record.kind == kKindOldBacksight || m_record.kind == kKindOldTarget;
    // During a run the automatic side sees the event first, and what it uses up does not reach the
    // switch below.
    if (OnAutoEvent(code))
        return 0;
    switch (code) {
    case 0:
    case 1:
        TSLINKStopDist();
        m_recordAfter = false;
        break;
    case 11:
        // Shows the same entry afresh, which picks up the instrument's present face and empties
        // the values of a new reading.
        ShowEntry(m_entry);
        break;
    case 20:
    case 21:
    case 22: {
        ShowPrismConstant();
        // m_expected says which field the next distance belongs to. With two requested, the first
        // goes to sd1 and moves it to 2; the second goes to sd2 and moves it back to 1.
        if (m_expected == 1) {
            m_sd1.SetVal(TSLINKGetDistData(4));
            m_source[2] = 9;
            // With two distances requested the record waits for the second, even if the record key
            // started the measurement.
            if (m_requested == 2)
                m_expected = 2;
            else if (m_recordAfter)
                PostMessage(WM_RECORDSTEP, 0, 0);
        } else {
            m_sd2.SetVal(TSLINKGetDistData(4));
            m_source[3] = 9;
            m_expected = 1;
            if (m_recordAfter)
                PostMessage(WM_RECORDSTEP, 1, 0);
        }
        ShowComputed();
        break;
    }
    case 24:
    case 50: {
        // The constant changed on the instrument; per-type constants follow it for this type.
        if (m_viewing)
            break;
        const int mm = ShowPrismConstant();
        // Slot 0 belongs to the backsight and slot type + 1 to a target, so type 1 is kept in slot
        // 2. OnTypeChanged reads the slots by the same rule.
        if (PrismPerType() && TSLINKGetMsrMode(2) == 0)
            SavePrismConstant(IsTargetKind() ? m_record.pointType + 1 : 0, mm);
        break;
    }
    case 40:
        if (old)
            break;
        // This measurement only fills the fields; recording needs a key of its own.
        m_recordAfter = false;
        if (Shown(IDC_MEASURE_DISTANCE) && IsDlgButtonChecked(IDC_MEASURE_DISTANCE) == BST_CHECKED) {
            // The request follows the layout: two distances if the second field is on show,
            // otherwise one.
            m_requested = Shown(IDC_SD2) ? 2 : 1;
            m_expected = 1;
            TSLINKStartDist();
        }
        break;
    case 41:
        // Posted, so the record step starts after this event has been handled.
        if (!old)
            PostMessage(WM_RECORDSTEP, 0, 0);
        break;
    case 42:
        if (!old)
            PostMessage(WM_RECORDSTEP, 2, 0);
        break;
    case 70:
        if (old)
            break;
        SetDlgItemText(IDC_PRISM, u"0");
        // One value serves both distances here, as many as the last request asked for.
        if (m_requested > 0) {
            m_sd1.SetVal(TSLINKGetDistData(21));
            if (m_requested == 2)
                m_sd2.SetVal(TSLINKGetDistData(21));
        }
        m_expected = 1;
        m_recordAfter = false;
        m_ha.SetSec(TSLINKGetAngleData(19));
        m_va.SetSec(TSLINKXchgV0Dir(TSLINKGetAngleData(20)));
        for (int& s : m_source)
            s = 9;
        ShowComputed();
        if (m_page == 0)
            GetDlgItem(IDC_BUTTON5)->SetFocus();
        break;
    default:
        break;
    }
    return 0;
}

// Stops distance measuring before reading the angles. Both angles come from the instrument, so an
// earlier mark as typed is taken off them.
void ObservationScreen::ReadAngles() {
    TSLINKStopDist();
    TSLINKPlaySound(1);
    m_ha.SetSec(TSLINKGetAngleData(1));
    m_va.SetSec(TSLINKXchgV0Dir(TSLINKGetAngleData(3)));
    m_source[0] = m_source[1] = 9;
    ShowComputed();
}

// Finds which point a new target is by comparing the instrument's direction with readings already
// stored, and puts that point into the record. False means that the surveyor cancelled or nothing
// matched, and the caller must not go on.
bool ObservationScreen::Discriminate() {
    if (!m_pending)
        return true;
    const int haSec = TSLINKGetAngleData(1);
    const int vaSec = TSLINKXchgV0Dir(TSLINKGetAngleData(3));
    const double ha = SecondsToDms(haSec), va = SecondsToDms(vaSec);
    // On the direct face of the first set a target is new by nature, so there is nothing to match
    // it with.
    if (m_work.currentSet == 0 && IsDirectFace(m_work.ctx.verticalZeroMode, va))
        return true;
    SamePointResult found =
        FindSamePoint(m_work.ctx, m_work.currentSet, ha, va, m_work.ctx.BacksightEntry(m_work.currentSet));
    if (!found.found) {
        SoundBeep(52, 1);
        Box(u"対回データ見つかりません", u"検索エラー", MB_ICONHAND);
        return false;
    }
    int index = found.index;
    if (found.several) {
        // The faces that close a set (1L, 2r, 3L) come back over their points in reverse: the
        // list opens on the last candidate there, on the first on the other faces.
        int selected = found.faceStep % 2 == 1 ? static_cast<int>(found.candidates.size()) - 1 : 0;
        // The gate stays closed until the method returns, so the rest of the matching also runs
        // without instrument events.
        GateClosed gate(m_gate);
        SamePointDialog dialog(found.candidates, &selected);
        if (dialog.DoModal() != IDOK)
            return false;
        index = found.candidates[static_cast<size_t>(selected)].index;
    }
    const ObsEntry& e = m_work.ctx.entries[static_cast<size_t>(index)];
    // From here the reading takes the identity of the matched point, replacing what ShowEntry
    // proposed.
    m_record.kind = e.kind;
    m_record.pointType = static_cast<uint8_t>(e.type);
    m_record.pointNo = e.pointNo;
    m_record.faceStep = static_cast<uint8_t>(found.faceStep);
    m_type.SetCurSel(e.type);
    m_no.SetPno(e.pointNo);
    if (m_work.currentSet == 0) {
        Layout();
        // The layout follows the flag too: an unticked box leaves no distance to fill in.
        m_record.distanceFlag = static_cast<uint8_t>(
            e.distanceFlag && m_work.ctx.conditions.types[std::min(e.type, 3)].distance > 1);
        // The distance of the second face must be measured with the constant of the first, so the
        // instrument is set back to it if it has changed since.
        if (m_record.distanceFlag) {
            CheckDlgButton(IDC_MEASURE_DISTANCE, BST_CHECKED);
            const int factor = TSLINKGetMsrMode(2) != 0 ? 21 : 20;
            if (TSLINKGetCnfFactor(factor) != e.prismConstant * 0.001)
                TSLINKSetCnfFactor(factor, e.prismConstant * 0.001);
        } else {
            CheckDlgButton(IDC_MEASURE_DISTANCE, BST_UNCHECKED);
        }
        // Run again because the box and the flag may both have changed since the call above.
        Layout();
    }
    ShowTypeLabel();
    SetFace2String();
    // The record step that follows a measurement calls this method again; with the flag down it
    // passes at once and does not ask a second time.
    m_pending = false;
    return true;
}

// Kind 0 matches the point and records, 3 records without matching, 1 records after the second
// distance, and 2 reads the angles only.
LRESULT ObservationScreen::OnRecordStep(WPARAM kind, LPARAM) {
    GateClosed gate(m_gate);
    switch (kind) {
    case 0:
    case 3:
        // Matching comes before the test for distances, because it can change the layout and so
        // whether a distance is needed.
        if (kind == 0 && !Discriminate())
            return 0;
        // The record key measures first whenever distances are asked for, as the measure key
        // would have: one distance, or two when the second is shown.
        if (!Shown(IDC_MEASURE_DISTANCE) || IsDlgButtonChecked(IDC_MEASURE_DISTANCE) != BST_CHECKED ||
            (!m_sd1.IsNull() && m_sd1.GetVal() != 0)) {
            ReadAngles();
            Record();
        } else {
            // Recording is put off: m_recordAfter makes the distance event post another record
            // step, which then finds sd1 filled and gets as far as Record.
            m_requested = Shown(IDC_SD2) ? 2 : 1;
            m_recordAfter = true;
            m_expected = 1;
            TSLINKStartDist();
        }
        break;
    case 1:
        ReadAngles();
        Record();
        break;
    case 2:
        if (Discriminate())
            ReadAngles();
        break;
    default:
        break;
    }
    return 0;
}

// Works on a copy of m_record, so a return on a missing value or a refused question leaves the
// entry on screen to be corrected. The checks go from missing fields to face, repeated spot, mode
// and distances, and the reading is stored after the last of them.
void ObservationScreen::Record() {
    TSLINKStopDist();
    m_recordAfter = false;
    ObservationRecord r = m_record;
    const int face = r.faceStep;
    // 2. Later sets: a target typed with its horizontal angle only is found in set 1.
    if (face > 1 && IsTargetKind() && !m_viewing && !Shown(IDC_VA)) {
        if (m_ha.IsNull()) {
            Box(u"水平角を入力してください。", u"入力エラー", MB_ICONHAND);
            m_ha.SetFocus();
            return;
        }
        if (m_no.IsNull() || m_no.GetPno() == kNoNumber) {
            Box(u"観測点を入力してください。", u"入力エラー", MB_ICONHAND);
            m_no.SetFocusPnonm();
            return;
        }
        EarlierSetMatch m = FindEarlierSet(m_work.ctx, m_no.GetPno(), m_ha.GetVal(), face);
        if (!m.found) {
            SoundBeep(52, 1);
            Box(u"対回データ見つかりません", u"検索エラー", MB_ICONHAND);
            return;
        }
        // The earlier reading supplies the type and the vertical angle, which this layout has no
        // field for; the later checks need both.
        r.pointType = static_cast<uint8_t>(m.type);
        m_va.SetVal(m.va);
    }
    if (!IsTargetKind() && m_va.IsNull() && face > 1) {
        // Later backsights borrow the vertical angle of the first set on the same face: steps 2
        // and 5 from step 1, steps 3 and 4 from step 0. Entries are in radians, so it is converted
        // for the field.
        int from = face == 2 || face == 5 ? 1 : 0;
        int bs = m_work.ctx.BacksightEntry(from);
        double va = 0;
        if (bs >= 0) {
            va = m_work.ctx.entries[static_cast<size_t>(bs)].va;
            Calc_raddms(&va);
        }
        m_va.SetVal(va);
    }
    // 3, 4. The values.
    r.targetHeight = Shown(IDC_TARGET_HEIGHT) && !m_height.IsNull() ? m_height.GetVal() : 0;
    r.attribute = Shown(IDC_ATTRIBUTE) && !m_attribute.IsNull() ? m_attribute.GetVal() : 0;
    if (r.attribute == kNoNumber)
        r.attribute = 0;
    if (m_no.IsNull() || m_no.GetPno() == kNoNumber) {
        Box(u"観測点を入力してください。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    if (m_ha.IsNull()) {
        Box(u"水平角を入力してください。", u"入力エラー", MB_ICONHAND);
        m_ha.SetFocus();
        return;
    }
    if (m_va.IsNull()) {
        Box(u"鉛直角を入力してください。", u"入力エラー", MB_ICONHAND);
        m_va.SetFocus();
        return;
    }
    // A distance is required only where its field is on show.
    if (Shown(IDC_SD1) && m_sd1.IsNull()) {
        Box(u"斜距離１を入力してください。", u"入力エラー", MB_ICONHAND);
        m_sd1.SetFocus();
        return;
    }
    if (Shown(IDC_SD2) && m_sd2.IsNull()) {
        Box(u"斜距離２を入力してください。", u"入力エラー", MB_ICONHAND);
        m_sd2.SetFocus();
        return;
    }
    r.pointNo = m_no.GetPno();
    r.ha = m_ha.GetVal();
    r.va = m_va.GetVal();
    r.sd1 = Shown(IDC_SD1) ? m_sd1.GetVal() : 0;
    r.sd2 = Shown(IDC_SD2) ? m_sd2.GetVal() : 0;
    r.distanceFlag = Shown(IDC_MEASURE_DISTANCE) && IsDlgButtonChecked(IDC_MEASURE_DISTANCE) == BST_CHECKED;
    // The face is judged from the vertical angle being stored, so typed readings are checked as
    // measured ones are.
    const bool direct = IsDirectFace(m_work.ctx.verticalZeroMode, r.va);
    // 5. A backsight in the face its step asks for.
    if (IsBacksightKind(r.kind)) {
        // Steps 1, 2 and 5 are taken on the reverse face and 0, 3 and 4 on the direct one.
        if ((face == 1 || face == 2 || face == 5) && direct) {
            Box(u"反側で観測してください。", u"エラー", MB_ICONHAND);
            return;
        }
        if ((face == 0 || face == 3 || face == 4) && !direct) {
            Box(u"正側で観測してください。", u"エラー", MB_ICONHAND);
            return;
        }
    }
    // 6. The face step from the face; the same spot twice asks first.
    if (!m_viewing) {
        // The step proposed by ShowEntry gives way to the face really observed. A stored reading
        // keeps its step.
        const int set = m_work.currentSet;
        r.faceStep = static_cast<uint8_t>(FaceStepOf(set, direct));
        if (r.faceStep == 0 && m_hasPrevious) {
            // The difference in seconds, taken the short way round the circle: 359°59'50" and
            // 0°00'10" differ by 359°59'40", which is over half a circle and becomes 20", under
            // the limit of 30.
            auto diff = [](double a, double b) {
                double d = std::fabs(a - b);
                if (d > std::numbers::pi)
                    d = 2 * std::numbers::pi - d;
                Calc_raddeg(&d);
                d *= 3600;
                Calc_marrtn(0, 1, &d);
                return d;
            };
            // Angles and distance must all be close before the question is asked; with an equal
            // direction but another distance it is a different point.
            if (diff(Radians(r.ha), m_prevHa) < 30 && diff(Radians(r.va), m_prevVa) < 30 &&
                std::fabs(r.sd1 - m_prevSd) < 0.01 &&
                Box(u"前点と同じ位置のデータですが登録しますか？", u"警告",
                    MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
                return;
        }
    }
    // 7. Source.
    r.source = 9;
    // One typed value on show makes the whole reading a typed one. Marks on hidden fields do not
    // count.
    const bool shown[4] = {true, Shown(IDC_VA), Shown(IDC_SD1), Shown(IDC_SD2)};
    for (int i = 0; i < 4; ++i)
        if (shown[i] && m_source[i] == 1)
            r.source = 1;
    // Stepping through a stored reading that nobody changed stores nothing again.
    if (m_viewing && SameReading(r, m_original)) {
        m_no.PutPnonm();
        StepOn();
        return;
    }
    // 8. The restricted mode changes nothing stored.
    if (Program::Get().mode == 1 && m_viewing) {
        // From step 2 on only the horizontal angle is compared. Height and attribute are not part
        // of the test, so changes to them can still be stored.
        bool changed = r.ha != m_original.ha ||
                       (r.faceStep <= 1 &&
                        (r.va != m_original.va || r.sd1 != m_original.sd1 || r.sd2 != m_original.sd2));
        if (changed) {
            Box(u"観測データの変更は、\n行えません。", u"確認", MB_ICONHAND);
            // Puts the stored values back in the fields.
            ShowEntry(m_entry);
            return;
        }
    }
    // 9. The backsight against its coordinates; a target beyond the backsight.
    if (!DistanceChecksPass(r))
        return;
    // 10.
    if (!m_viewing && r.faceStep == 0) {
        // Remembered after the last question, so a reading turned down there does not become the
        // one to compare with.
        m_hasPrevious = true;
        m_prevHa = Radians(r.ha);
        m_prevVa = Radians(r.va);
        m_prevSd = r.sd1;
    }
    // 11, 12. The point in the coordinate list.
    CString name = m_name.GetPnm();
    // Only a new target on step 0 can add its point to the list or move the default on to the next
    // point. Repeats, backsights and edited readings go through the point field alone.
    if (m_viewing || r.faceStep != 0 || !IsTargetKind()) {
        m_no.PutPnonm();
    } else if (r.pointNo > 0) {
        if (JZaSearchNo(r.pointNo) < 0)
            JZaAppendNoName(r.pointNo, name.GetString());
        else
            m_no.PutPnonm();
        AdvanceDefaultPoint(r.pointType, r.pointNo, name.GetString());
    }
    if (GetIntJkn(u"InpHoho") != 0)
        TSLINKSetAppNoNm(0, name.GetString());
    else
        TSLINKSetAppNoNm(r.pointNo, u"");
    // 13. The store.
    const bool wasViewing = m_viewing;
    // If the write fails, the entry stays on screen with its values and nothing below takes place.
    if (m_work.WriteObservation(m_work.currentStation, m_entry, r) < 0)
        return;
    const ObsEntry& stored = m_work.ctx.entries[static_cast<size_t>(m_entry)];
    // The step goes into the high byte and the type into the low one: step 1 and type 2 give 258.
    if (m_figure)
        m_figure->AddObservation(stored.kind, (stored.faceStep << 8) | stored.type, stored.pointNo, r);
    TSLINKSetFrontPointAngle(DmsToSeconds(r.ha), TSLINKXchgV0Dir(DmsToSeconds(r.va)));
    // 16. An automatic run goes on with its next target.
    if (m_autoRunning && m_entry < kMaxObservations - 1) {
        PostMessage(WM_AUTOSTEP, 1, 0);
        return;
    }
    // 14. The list is full.
    if (m_entry >= kMaxObservations - 1) {
        m_work.SetBacksightTypes();
        m_work.WriteEndTime(m_work.currentStation, false);
        Box(u"最大点数を観測しました。", u"確認", MB_ICONASTERISK);
        EndStation();
        return;
    }
    // 17. A backsight that closes its set.
    if (!wasViewing && stored.kind == kKindBacksight && LoadSetEndCondition().joken == 1 &&
        stored.faceStep % 2 == 1) {
        if (m_work.remeasure) {
            SoundBeep(57 + m_work.currentSet / 2, 0);
            if (Connected() && TSLINKGetAngleFace() != 0)
                TSLINKReverseAngle();
            // On to a new entry first: a cancelled check must not leave the stored backsight shown.
            NextEntry();
            SetEndRequest();
            return;
        }
        if (m_work.HasNextSet()) {
            // Worked out before SetEnd, which moves currentSet on.
            const int next = m_work.currentSet + 2;
            SetEnd();
            SetEndCondition c = LoadSetEndCondition();
            SoundBeep(next == 2 ? 8 : 9, 1);
            // The starting angle of the next set is entered once SetEnd has put its backsight on
            // screen: ha2l for the second set, ha3r for the third.
            double start = next == 2 ? c.ha2l : c.ha3r;
            TSLINKInputHAngle(DmsToSeconds(start));
            return;
        }
        // After the last set the instrument goes back to the direct face before the results are
        // checked.
        if (Connected() && TSLINKGetAngleFace() != 0)
            TSLINKReverseAngle();
        SoundBeep(29, 0);
        NextEntry();
        AccuracyCheck();
        return;
    }
    NextEntry();
}

// True lets Record go on. If the backsight comparison applies, the surveyor is shown the figures
// and decides, and the sight distance check is not reached.
bool ObservationScreen::DistanceChecksPass(const ObservationRecord& r) {
    BacksightDistanceCheck b = CheckBacksightDistance(m_work.ctx, r);
    if (b.applies) {
        WCHAR c[128], o[128], d[128];
        Calc_fmpr(b.coordinateDistance, 0, 3, 1, c);
        Calc_fmpr(b.observedDistance, 0, 3, 1, o);
        Calc_fmpr(b.difference, 0, 3, 1, d);
        std::u16string text = std::u16string(u"座標点間距離：") + c + u"m\n観測点間距離：" + o +
                              u"m\n点間距離差　：" + d + u"m";
        return Box(text.c_str(), u"後視点間検査", MB_OKCANCEL | MB_ICONASTERISK) == IDOK;
    }
    // The check works from the station context, so the present state of the setting is copied
    // there first.
    m_work.ctx.sightDistanceCheck = m_work.settings.sijunKyoriChk;
    ObservationRecord backsight;
    // Stays null when there is no first backsight or it cannot be read.
    const ObservationRecord* stored = nullptr;
    int bs = m_work.ctx.BacksightEntry(0);
    if (bs >= 0 && m_work.ReadObservation(bs, &backsight))
        stored = &backsight;
    if (CheckSightDistance(m_work.ctx, r, stored))
        return true;
    return Box(u"視準点距離が後視点距離以上です。\nデータを記録しますか？", u"警告",
               MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

// With five stored readings, index 3 steps to 4; from index 4 the next place comes from
// ResumeEntry, which also sets the kind.
void ObservationScreen::StepOn() {
    if (static_cast<size_t>(m_entry + 1) < m_work.ctx.entries.size()) {
        NextEntry();
        return;
    }
    // Past the last stored reading: the first free one, in the set it belongs to.
    ShowEntry(m_work.ResumeEntry(&m_newKind));
}

void ObservationScreen::NextEntry() {
    m_newKind = kKindTarget;
    ShowEntry(m_entry + 1);
}

// Closes a set at the surveyor's or the run's request. A run goes straight to SetEnd, since a
// question would hold it up; a repeated set is finished first, then checked.
void ObservationScreen::SetEndRequest() {
    if (m_autoRunning) {
        SetEnd();
        return;
    }
    if (m_work.remeasure) {
        m_work.FinishRemeasure();
        m_work.SetToLastSet();
        // The entry on screen was laid out while the set was measured again: a check that leaves
        // the screen where it was goes on with the first free entry, of the kind its set needs
        // there (the next set's backsight, read as one, not matched as a target).
        if (!AccuracyCheck())
            ShowEntry(m_work.ResumeEntry(&m_newKind));
        return;
    }
    if (m_work.NeedsAccuracyQuestion()) {
        GateClosed gate(m_gate);
        AccuracyAskDialog ask;
        switch (ask.DoModal()) {
        case IDC_ACCURACY_DO:
            AccuracyCheck();
            break;
        case IDC_ACCURACY_SKIP:
            SetEnd();
            break;
        // Closing the question without an answer leaves the set open.
        default:
            break;
        }
        return;
    }
    SetEnd();
}

// True means the screen has moved to another entry or left the station. False means it stayed as
// it was, and SetEndRequest then picks the entry to show.
bool ObservationScreen::AccuracyCheck() {
    int slot = 0;
    int result = 0;
    {
        // The inner block opens this gate again before the result is acted on.
        GateClosed gate(m_gate);
        AccuracyCheckDialog check(m_work, &slot);
        result = static_cast<int>(check.DoModal());
    }
    switch (result) {
    case 1:
        SetEnd();
        return true;
    case IDC_REMEASURE1:
    case IDC_REMEASURE2:
    case IDC_REMEASURE3:
        m_work.WriteEndTime(m_work.currentStation, true);
        // The three buttons need consecutive numbers: the third gives 2 * 2 = 4, the first step of
        // the third set.
        m_work.StartRemeasure(2 * (result - IDC_REMEASURE1));
        m_newKind = kKindBacksight;
        ShowEntry(static_cast<int>(m_work.ctx.entries.size()));
        return true;
    case IDC_TO_SELECTED:
        ShowEntry(slot);
        return true;
    default:
        return false;
    }
}

// Moves to the next set, whose first entry is a backsight at the end of the list. When there is
// none left, the end time is written and the station is finished.
void ObservationScreen::SetEnd() {
    m_work.SetBacksightTypes();
    if (m_work.AdvanceSet()) {
        ComputeReducedDirections(m_work.ctx);
        m_newKind = kKindBacksight;
        ShowEntry(static_cast<int>(m_work.ctx.entries.size()));
        return;
    }
    m_work.WriteEndTime(m_work.currentStation, false);
    EndStation();
}

// The station just finished is proposed as the next backsight, and the station number stops at the
// last one allowed.
void ObservationScreen::EndStation() {
    WorkRecord& w = m_work;
    w.settings.nextKousi = w.stationPoint;
    if (w.currentStation < kMaxStations - 1)
        ++w.currentStation;
    Program::Get().ShowScreen(IDD_STATION);
}

void ObservationScreen::OnPage() {
    GateClosed gate(m_gate);
    m_page = 1 - m_page;
    ShowPage();
}

// The first page closes the set; the second leaves the station, which is refused while a set is
// being measured again.
void ObservationScreen::OnButton1() {
    GateClosed gate(m_gate);
    if (m_page == 0) {
        SetEndRequest();
        return;
    }
    if (m_work.remeasure) {
        Box(u"再測作業中は、終了できません。", u"エラー", MB_ICONHAND);
        return;
    }
    if (!m_work.endTimeWritten && Box(u"観測終了時刻が書き込まれません。\n終了してよろしいですか？\n\n終了時"
                                      u"刻を正しく登録するには\n[対終]ボタンで対回を終了させて\nください。",
                                      u"確認", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    EndStation();
}

void ObservationScreen::OnButton2() {
    GateClosed gate(m_gate);
    if (m_page == 0) {
        if (m_figure)
            m_figure->Show(true);
        return;
    }
    if (m_page != 1 || !IsTargetKind() || m_record.faceStep != 0)
        return;
    int bs = m_work.ctx.BacksightEntry(0);
    if (bs < 0)
        return;
    const ObsEntry& e = m_work.ctx.entries[static_cast<size_t>(bs)];
    // The present direction has to be read before the instrument turns away, so that it can be
    // brought back.
    const int haBefore = TSLINKGetAngleData(1), vaBefore = TSLINKGetAngleData(3);
    double ha = e.ha, va = e.va;
    Calc_raddeg(&ha);
    Calc_raddeg(&va);
    // The stored angles are in radians and go through degrees to seconds, and the vertical one
    // through TSLINKXchgV0Dir as well. The saved pair came from the instrument and goes back
    // unconverted.
    TSLINKRotateAngle(static_cast<int>(std::llround(ha * 3600)),
                      TSLINKXchgV0Dir(static_cast<int>(std::llround(va * 3600))));
    // On cancel the instrument stays pointed at the backsight.
    if (Box(u"後視点方向のチェックを完了後、\n[OK]ボタンを押してください。\n元の方向へ旋回します。",
            u"後視点方向チェック", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        TSLINKRotateAngle(haBefore, vaBefore);
}

void ObservationScreen::OnButton3() {
    if (m_page == 0) {
        GateClosed gate(m_gate);
        StartAutoRun();
        return;
    }
    if (m_page == 1)
        Search();
}

// The first page steps back, and from the first entry returns to the station screen. The second
// inserts a place in front of the stored reading shown.
void ObservationScreen::OnButton4() {
    GateClosed gate(m_gate);
    if (m_page == 0) {
        if (m_entry == 0) {
            Program::Get().ShowScreen(IDD_STATION);
            return;
        }
        m_newKind = kKindTarget;
        ShowEntry(m_entry - 1);
        return;
    }
    if (Program::Get().mode == 1 || !m_viewing)
        return;
    if (Box(u"現在の観測点の前にデータを\n挿入します。\nよろしいですか？", u"確認",
            MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    m_work.InsertObservation(m_entry);
    // The same index now holds the inserted place, so it is shown as a new reading to be taken.
    ShowEntry(m_entry);
}

void ObservationScreen::OnButton5() {
    if (m_page == 0) {
        GateClosed gate(m_gate);
        Record();
        return;
    }
    GateClosed gate(m_gate);
    if (Program::Get().mode == 1 || !(m_viewing || m_inserted))
        return;
    // Taking back an inserted place loses no stored reading, so it is not asked about.
    if (!m_inserted && Box(u"現在の観測点データを削除します\nデータを戻す事はできません\nよろしいですか？",
                           u"確認", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // A copy, because the entry is gone from the list when the figure is updated.
    const ObsEntry deleted = m_work.ctx.entries[static_cast<size_t>(m_entry)];
    if (!m_work.DeleteObservation(m_entry))
        return;
    if (m_figure && deleted.faceStep == 0 && IsMeasured(deleted))
        m_figure->RemovePoint(deleted.pointNo);
    m_newKind = kKindTarget;
    // The index now holds the reading that followed. If the last one was deleted, it is one past
    // the end and a new entry is shown.
    ShowEntry(std::min<int>(m_entry, static_cast<int>(m_work.ctx.entries.size())));
}

// Acts for a new reading on step 0 only; elsewhere the type comes from the point already observed.
void ObservationScreen::OnTypeChanged() {
    if (m_viewing || m_record.faceStep != 0)
        return;
    // GetCurSel gives -1 without a selection, which counts as type 0.
    m_record.pointType = static_cast<uint8_t>(std::max(0, m_type.GetCurSel()));
    m_work.settings.type = m_record.pointType;
    int number = 0;
    std::u16string name;
    TargetDefault(m_record.pointType, &number, &name);
    m_record.pointNo = number;
    m_no.SetPnonm(number > 0 ? number : kNoNumber, name.c_str());
    if (PrismPerType()) {
        int mm = PrismConstantOf(m_record.pointType + 1);
        // The prism factor is set in any mode, but the field follows only when a prism is in use.
        TSLINKSetCnfFactor(20, mm * 0.001);
        if (TSLINKGetMsrMode(2) == 0)
            SetDlgItemText(IDC_PRISM, format(u"%d", mm).c_str());
    }
    Layout();
    SetFace2String();
}

// The index order is that of m_source and m_entered. The casts are needed because the angle and
// distance edits have separate GetVal methods.
double ObservationScreen::ValueOf(int i) {
    TEdit* edits[4] = {&m_ha, &m_va, &m_sd1, &m_sd2};
    if (edits[i]->IsNull())
        return kNone;
    return i < 2 ? static_cast<TEditDms*>(edits[i])->GetVal() : static_cast<TEditDbl*>(edits[i])->GetVal();
}

// Notes all four values, since OnValueLeft compares all four.
void ObservationScreen::OnValueEnter() {
    for (int i = 0; i < 4; ++i)
        m_entered[i] = ValueOf(i);
}

void ObservationScreen::OnValueLeft() {
    // A value that differs from the one it had on entry (while viewing: the stored one) was typed.
    const double stored[4] = {m_original.ha, m_original.va, m_original.sd1, m_original.sd2};
    for (int i = 0; i < 4; ++i) {
        double v = ValueOf(i);
        // Emptying a field does not count as typing a value.
        if (v != (m_viewing ? stored[i] : m_entered[i]) && v != kNone)
            m_source[i] = 1;
        m_entered[i] = v;
    }
    ShowComputed();
    BackToPage0();
}

void ObservationScreen::OnHeightLeft() {
    // An empty height means 0, and the field is made to say so.
    if (m_height.IsNull())
        m_height.SetVal(0);
    BackToPage0();
}

void ObservationScreen::OnAttributeLeft() {
    if (!m_attribute.IsNull() && m_attribute.GetVal() == 0) {
        m_attribute.SetVal(kNoNumber);
        // 0 is no attribute: nothing to keep in the history.
        const int kept = m_attribute.FindStringExact(-1, u"0");
        if (kept >= 0)
            m_attribute.DeleteString(static_cast<UINT>(kept));
    }
    BackToPage0();
}

// Leaving a field or changing the distance box brings back the page that has the record button.
void ObservationScreen::BackToPage0() {
    if (m_page != 0) {
        m_page = 0;
        ShowPage();
    }
}

void ObservationScreen::OnDistanceCheck() {
    // The flag must follow the box before Layout runs, or unticking would not hide the distances.
    m_record.distanceFlag = IsDlgButtonChecked(IDC_MEASURE_DISTANCE) == BST_CHECKED;
    Layout();
    BackToPage0();
}

void ObservationScreen::OnSightCheck() {
    m_work.settings.sijunKyoriChk = IsDlgButtonChecked(IDC_SIGHT_CHECK) == BST_CHECKED;
}

void ObservationScreen::OnAttribute() {
    GateClosed gate(m_gate);
    int code = m_attribute.IsNull() ? 0 : m_attribute.GetVal();
    if (code == kNoNumber)
        code = 0;
    // The field changes only when the selection returns 0; a chosen code of 0 empties it.
    if (JZokuseiFileSelect(&code) == 0)
        m_attribute.SetVal(code == 0 ? kNoNumber : code);
}

void ObservationScreen::OnFaceButton() {
    GateClosed gate(m_gate);
    const auto& entries = m_work.ctx.entries;
    if (static_cast<size_t>(m_entry) >= entries.size())
        return;
    const ObsEntry& shown = entries[static_cast<size_t>(m_entry)];
    // The same point at the next face step (3L wraps to 1r), else its 1r reading.
    auto find = [&](int faceStep) {
        for (size_t i = 0; i < entries.size(); ++i) {
            const ObsEntry& e = entries[i];
            if (IsMeasured(e) && e.type == shown.type && e.pointNo == shown.pointNo && e.faceStep == faceStep)
                return static_cast<int>(i);
        }
        return -1;
    };
    // Step 5 gives (5 + 1) % 6 = 0, back to the first reading. If the next step has not been
    // observed, the first reading is tried instead.
    int index = find((shown.faceStep + 1) % 6);
    if (index < 0)
        index = find(0);
    if (index < 0 || index == m_entry)
        return;
    m_newKind = kKindTarget;
    ShowEntry(index);
}

void ObservationScreen::Search() {
    GateClosed gate(m_gate);
    int index = m_entry;
    ObsSearchDialog dialog(m_work, &index);
    if (dialog.DoModal() != 1)
        return;
    m_newKind = kKindTarget;
    ShowEntry(index);
}

} // namespace olza::planeobs
