/*
 * Takes one side through its observation, from empty fields to a stored record. ShowSide loads a
 * side from the work data, settles the method and lays out its first step; instrument events or
 * the keyboard then fill the fields of the step in m_step. FinishSide checks the fields of the
 * whole method, builds the record, shows it judged and stores it on OK. m_next and m_auto carry a
 * running measurement from one event to the next, so whatever leaves a step calls StopMeasuring
 * first. m_active shuts instrument events out while a modal screen is open.
 */
#include "programs/boundobs/side_screen.h"

#include "programs/boundobs/boundobs_resource.h"
#include "programs/boundobs/figure_dialog.h"
#include "programs/boundobs/result_dialog.h"
#include "programs/boundobs/search_dialog.h"

#include "common/records/vertical_zero.h"
#include "common/shell_messages.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/queue.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace olza::boundobs {

namespace {

// The empty value given to LinkEdit and written by EmptyFields to blank a field. Both places need
// the same number, since FieldsComplete finds a missing entry through IsNull.
constexpr double kNone = 999999999.0;
// The same for whole-number fields; NoPoint also compares point numbers with it.
constexpr int kNoneInt = 999999999;

// Rows follow m_sightings (groups 1, 2 and 4), columns the order ha, va, sd1, sd2. OnInitDialog
// links the fields by these indexes, so a changed order would tie a value to the wrong control.
constexpr int kSightingIds[3][4] = {{IDC_BOUND_G1_HA, IDC_BOUND_G1_VA, IDC_BOUND_G1_SD1, IDC_BOUND_G1_SD2},
                                    {IDC_BOUND_G2_HA, IDC_BOUND_G2_VA, IDC_BOUND_G2_SD1, IDC_BOUND_G2_SD2},
                                    {IDC_BOUND_G4_HA, IDC_BOUND_G4_VA, IDC_BOUND_G4_SD1, IDC_BOUND_G4_SD2}};
constexpr int kTapeIds[4] = {IDC_BOUND_ELEVATION_A, IDC_BOUND_ELEVATION_B, IDC_BOUND_AIR_TEMP,
                             IDC_BOUND_TAPE_LENGTH};

// The field ids a step shows.
std::vector<int> FieldIds(StepFields fields) {
    switch (fields) {
    case StepFields::Group1:
        return {std::begin(kSightingIds[0]), std::end(kSightingIds[0])};
    case StepFields::Group2:
        return {std::begin(kSightingIds[1]), std::end(kSightingIds[1])};
    case StepFields::StationAngle:
        return {IDC_BOUND_STATION_HA};
    case StepFields::Group4:
        return {std::begin(kSightingIds[2]), std::end(kSightingIds[2])};
    case StepFields::Tape:
        return {std::begin(kTapeIds), std::end(kTapeIds)};
    }
    // Reached only by a value outside the enumeration; the step then shows no fields.
    return {};
}

// The sighting group (0, 1, 2 for groups 1, 2, 4) of a step's fields, -1 for none.
int GroupOf(StepFields fields) {
    switch (fields) {
    case StepFields::Group1:
        return 0;
    case StepFields::Group2:
        return 1;
    case StepFields::Group4:
        return 2;
    default:
        return -1;
    }
}

// A distance of 0 counts as not yet measured, so the record step starts a measurement instead of
// moving on.
bool EmptyOrZero(TEditDbl& d) {
    return d.IsNull() || d.GetVal() == 0.0;
}

} // namespace

// The second EN_KILLFOCUS range runs from G2_SD2 to STATION_HA by resource id, and OnEnterAdvance
// takes an id that is neither SD2 field for the station angle. The numbering of the ids is
// therefore part of the logic. The same holds for the button range END to NEXT, where OnButton
// ignores ids it has no case for.
BEGIN_MESSAGE_MAP(SideObservationDialog, BoundScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_MESSAGE(kSideRecordStep, OnRecordStep)
ON_BN_CLICKED(IDC_BOUND_STEP_BACK, OnStepBack)
ON_BN_CLICKED(IDC_BOUND_STEP_NEXT, OnStepNext)
ON_BN_CLICKED(IDC_BOUND_A_INPUT, OnInputA)
ON_BN_CLICKED(IDC_BOUND_B_INPUT, OnInputB)
ON_BN_CLICKED(IDC_BOUND_CONTINUOUS, OnContinuous)
ON_BN_CLICKED(IDC_BOUND_RADIAL, OnRadial)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_BOUND_G1_SD2, IDC_BOUND_G1_SD2, OnEnterAdvance)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_BOUND_G2_SD2, IDC_BOUND_STATION_HA, OnEnterAdvance)
ON_EN_KILLFOCUS(IDC_BOUND_A_NAME, OnNameALeft)
ON_EN_KILLFOCUS(IDC_BOUND_B_NAME, OnNameBLeft)
ON_COMMAND_RANGE(IDC_BOUND_END, IDC_BOUND_NEXT, OnButton)
END_MESSAGE_MAP()

SideObservationDialog::SideObservationDialog(BoundWork& work, std::function<void(int)> showScreen,
                                             std::function<void()> end)
    : BoundScreen(IDD_BOUND_SIDE), m_work(work), m_showScreen(std::move(showScreen)), m_end(std::move(end)) {}

BOOL SideObservationDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetDlgItemText(IDC_BOUND_TITLE, m_work.title().c_str());
    // Over the work area down to the status bar, hiding the program menu behind it.
    ShowWindow(SW_SHOWNORMAL);
    m_step = 0;
    m_next = 0;
    m_stored = false;
    LinkEdits(m_aNo, IDC_BOUND_A_NO, m_aName, IDC_BOUND_A_NAME);
    LinkEdits(m_bNo, IDC_BOUND_B_NO, m_bName, IDC_BOUND_B_NAME);
    // Read once when the dialog opens and shared by the angle fields.
    const short rounding = static_cast<short>(GetIntJkn(u"AngHoho"));
    for (int g = 0; g < 3; ++g) {
        Sighting& s = m_sightings[g];
        LinkEdit(s.ha, UINT(kSightingIds[g][0]), kNone, 4, rounding, 3);
        LinkEdit(s.va, UINT(kSightingIds[g][1]), kNone, 4, rounding, 3);
        LinkEdit(s.sd1, UINT(kSightingIds[g][2]), kNone, 0.0, 9999.999, 3, 1);
        LinkEdit(s.sd2, UINT(kSightingIds[g][3]), kNone, 0.0, 9999.999, 3, 1);
    }
    LinkEdit(m_stationHa, IDC_BOUND_STATION_HA, kNone, 4, rounding, 3);
    LinkEdit(m_elevationA, IDC_BOUND_ELEVATION_A, kNone, -9999.999, 9999.999, 3, 1);
    LinkEdit(m_elevationB, IDC_BOUND_ELEVATION_B, kNone, -9999.999, 9999.999, 3, 1);
    LinkEdit(m_airTemperature, IDC_BOUND_AIR_TEMP, kNoneInt, -99, 99, 3);
    LinkEdit(m_tapeLength, IDC_BOUND_TAPE_LENGTH, kNone, 0.0, 9999.999, 3, 1);
    // The edits must be linked before this point, because ShowSide writes values into them.
    m_k = m_work.position;
    ShowSide(m_k);
    CheckRadioButton(IDC_BOUND_CONTINUOUS, IDC_BOUND_RADIAL,
                     m_work.radial != 0 ? IDC_BOUND_RADIAL : IDC_BOUND_CONTINUOUS);
    // TRUE leaves the initial focus to the dialog manager.
    return TRUE;
}

// Loads side k, stored or new. The order matters: the method must be settled before the layout,
// which picks its steps by it, and the fields are emptied before stored or carried values go in,
// so nothing of the previous side remains.
void SideObservationDialog::ShowSide(int k) {
    m_k = k;
    m_step = 0;
    int carried = 0;
    m_stored = m_work.ReadSide(k, &m_side, &carried) == 1;
    // A code outside the range falls back to direct observation, as in StepsOf; 0, for example,
    // gives kSideDirect. Table, captions and field checks then agree on one method.
    m_method = m_side.method >= records::kSideTwoSides && m_side.method <= records::kSideTape
                   ? m_side.method
                   : records::kSideDirect;
    // A new sighting starts in face 1.
    if (!m_stored && m_method != records::kSideTape && TSLINKGetStatus(0) != 0 && TSLINKGetAngleFace() == 1)
        TSLINKReverseVAngle();
    // k counts from 0 and the screen from 1: k = 0 of 12 sides shows [  1/ 12].
    SetDlgItemText(IDC_BOUND_SIDE_POSITION, format(u"[%3d/%3d]", k + 1, m_work.count()).c_str());
    LayoutSideStep(0);
    GetDlgItem(IDC_BOUND_SIDE_DELETE)->EnableWindow(m_stored ? TRUE : FALSE);
    EmptyFields();
    // The record has one note for the whole side, so a stored side gives it to all three
    // sightings. Reading a sighting again replaces just that sighting's entry.
    std::fill(std::begin(m_sightingZero), std::end(m_sightingZero),
              m_stored ? m_side.verticalZero : kKeyedNow);
    if (m_stored) {
        m_aNo.SetPno(m_side.pointA);
        m_bNo.SetPno(m_side.pointB);
        FillFields(m_side);
        return;
    }
    // 0 in the record means that no point A is offered; the field needs its own empty value for
    // that.
    m_aNo.SetPno(m_side.pointA != 0 ? m_side.pointA : kNoneInt);
    m_bNo.SetPno(kNoneInt);
    if (carried == 0)
        return;
    if (m_method == records::kSideTwoSides) {
        // The carried point's sighting is A's: the side goes on with B.
        Sighting& a = m_sightings[0];
        // The carried sighting keeps the note it was read with. B's entry stays kKeyedNow until B
        // is read, and VerticalZeroOfFields later combines the two.
        m_sightingZero[0] = m_side.verticalZero;
        a.ha.SetVal(m_side.obs1.ha);
        a.va.SetVal(m_side.obs1.va);
        a.sd1.SetVal(m_side.obs1.sd1);
        a.sd2.SetVal(m_side.obs1.sd2);
        LayoutSideStep(1);
    } else if (m_method == records::kSideTape) {
        // For a tape side the elevation of A is all that is carried; the other three values are
        // entered anew.
        m_elevationA.SetVal(m_side.tape.elevationA);
    }
}

// Clamps the step to the method's table, so callers may pass m_step ± 1 unchecked. With two steps,
// 2 becomes 1 and -1 becomes 0.
void SideObservationDialog::LayoutSideStep(int step) {
    const auto steps = StepsOf(m_method);
    m_step = step < 0 ? 0 : step >= int(steps.size()) ? int(steps.size()) - 1 : step;
    const SideStep& s = Step();
    SetDlgItemText(IDC_BOUND_METHOD_CAPTION, MethodCaption(m_method));
    SetDlgItemText(IDC_BOUND_STEP_TITLE, s.title);
    const StepLabels labels = LabelsOf(s.fields);
    for (int i = 0; i < 4; ++i)
        SetDlgItemText(IDC_BOUND_LABEL1 + i, labels.text[i]);
    const std::vector<int> shown = FieldIds(s.fields);
    const auto show = [this](int id, bool on) {
        if (CWnd* w = GetDlgItem(id)) {
            w->ShowWindow(on ? SW_SHOW : SW_HIDE);
            w->EnableWindow(on ? TRUE : FALSE);
        }
    };
    // The groups lie on top of each other, so the others are hidden before the step's own group is
    // shown.
    for (const StepFields f : {StepFields::Group1, StepFields::Group2, StepFields::StationAngle,
                               StepFields::Group4, StepFields::Tape})
        if (f != s.fields)
            for (int id : FieldIds(f))
                show(id, false);
    for (int id : shown)
        show(id, true);
    // The unit label belongs to no field group, so the loops above don't reach it.
    if (CWnd* unit = GetDlgItem(IDC_BOUND_UNIT_AIR_TEMP))
        unit->ShowWindow(m_method == records::kSideTape ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_BOUND_STEP_BACK)->EnableWindow(s.back ? TRUE : FALSE);
    GetDlgItem(IDC_BOUND_STEP_NEXT)->EnableWindow(s.next ? TRUE : FALSE);
}

SideObservationDialog::Sighting* SideObservationDialog::StepSighting() {
    const int g = GroupOf(Step().fields);
    return g < 0 ? nullptr : &m_sightings[g];
}

// The horizontal angle field of the current step. The station step has one without having a
// sighting; the tape step gives null.
TEditDms* SideObservationDialog::StepAngle() {
    if (Sighting* s = StepSighting())
        return &s->ha;
    return Step().fields == StepFields::StationAngle ? &m_stationHa : nullptr;
}

// Clearing m_auto also disarms a record step already posted: OnRecordStep drops kind 1 when the
// flag is off.
void SideObservationDialog::StopMeasuring() {
    TSLINKStopDist();
    m_auto = false;
}

// Events arriving while a modal screen runs are dropped, otherwise they would change the fields
// behind it.
LRESULT SideObservationDialog::OnInstrumentEvent(WPARAM code, LPARAM) {
    if (!m_active)
        return 0;
    switch (code) {
    case 0:
    case 1:
        StopMeasuring();
        break;
    case 12:
    case 13:
    case 15:
        SetFocus();
        break;
    case 20:
    case 21:
    case 22:
        TakeSideDistance();
        break;
    case 40:
        // A measurement without the record step: m_auto is off, so the two results fill sd1 and
        // sd2 and the screen stays on this step. Steps that take no distances ignore the event.
        if (Step().readings > 0) {
            m_auto = false;
            m_next = 1;
            TSLINKStartDist();
        }
        break;
    case 41:
        // Posted rather than called, so the record step runs after this event has been handled.
        PostMessage(kSideRecordStep, 0, 0);
        break;
    case 42:
        // Takes the angles alone, without measuring a distance or advancing.
        if (m_method != records::kSideTape)
            CaptureSideAngles();
        break;
    case 70: {
        // An observation handed in whole: both readings are its distance.
        if (Sighting* s = StepSighting(); s != nullptr && Step().readings > 0) {
            const double d = TSLINKGetDistData(21);
            s->sd1.SetVal(d);
            s->sd2.SetVal(d);
            m_next = 1;
        }
        if (m_method != records::kSideTape) {
            m_auto = false;
            if (TEditDms* ha = StepAngle())
                ha->SetSec(TSLINKGetAngleData(19));
            if (Sighting* s = StepSighting()) {
                // The vertical angle goes through the same conversion as in CaptureSideAngles, and
                // the vertical-zero setting is noted at once, while it is the one the angle was
                // read under.
                s->va.SetSec(TSLINKXchgV0Dir(TSLINKGetAngleData(20)));
                NoteSightingRead(s);
            }
        }
        // The step isn't left automatically here. The focus goes to the button that leads on: the
        // step button, or on the last step the one that finishes the side.
        const int last = int(StepsOf(m_method).size()) - 1;
        GetDlgItem(m_step < last ? IDC_BOUND_STEP_NEXT : IDC_BOUND_NEXT)->SetFocus();
        break;
    }
    default:
        break;
    }
    return 0;
}

// Puts a result into the reading m_next points to. Starting from 1, the first result fills sd1 and
// sets m_next to 2, the second fills sd2.
void SideObservationDialog::TakeSideDistance() {
    Sighting* s = StepSighting();
    if (s == nullptr || Step().readings == 0)
        return;
    if (m_next == 1) {
        s->sd1.SetVal(TSLINKGetDistData(4));
        m_next = 2;
        return;
    }
    s->sd2.SetVal(TSLINKGetDistData(4));
    // In a record step the second reading triggers capture and advance through a posted message.
    // Otherwise m_next returns to 1, so a third result overwrites sd1 and a fourth sd2.
    if (m_auto)
        PostMessage(kSideRecordStep, 1, 0);
    else
        m_next = 1;
}

// Reads the angles into the current step's fields. Measuring is stopped first, which also clears
// m_auto, so a second posted record step can't capture the next step's angles.
void SideObservationDialog::CaptureSideAngles() {
    StopMeasuring();
    if (m_method == records::kSideTape)
        return;
    TSLINKPlaySound(1);
    const int h = TSLINKGetAngleData(1);
    if (TEditDms* ha = StepAngle())
        ha->SetSec(h);
    if (Sighting* s = StepSighting()) {
        // The field takes the converted angle, while TSLINKSetFrontPointAngle gets the value as
        // read.
        const int v = TSLINKGetAngleData(3);
        s->va.SetSec(TSLINKXchgV0Dir(v));
        NoteSightingRead(s);
        TSLINKSetFrontPointAngle(h, v);
    } else {
        // The station step has no vertical angle field; -1 is passed in its place.
        TSLINKSetFrontPointAngle(h, -1);
    }
}

// Works in two passes. Kind 0 on a sighting without both distances starts a measurement and
// returns; its second reading posts kind 1, which captures the angles and advances. If both
// distances are there, or the step is the station angle, kind 0 captures and advances at once.
LRESULT SideObservationDialog::OnRecordStep(WPARAM kind, LPARAM) {
    if (kind == 1) {
        // A result that came in behind the second one posts again: only the first captures.
        if (!m_auto)
            return 0;
        CaptureSideAngles();
        Advance();
        return 0;
    }
    if (m_method == records::kSideTape)
        return 0;
    if (Sighting* s = StepSighting(); s != nullptr && (EmptyOrZero(s->sd1) || EmptyOrZero(s->sd2))) {
        // Both flags are set before the start, so that the first result already finds them.
        m_auto = true;
        m_next = 1;
        TSLINKStartDist();
        return 0;
    }
    CaptureSideAngles();
    Advance();
    return 0;
}

// After the last step this goes straight on to finishing the side, so recording the last sighting
// opens the result screen.
void SideObservationDialog::Advance() {
    const int last = int(StepsOf(m_method).size()) - 1;
    if (m_step >= last) {
        FinishSide();
        return;
    }
    LayoutSideStep(m_step + 1);
    // Indexed by the step just entered, so entry 0 is a placeholder. Two-side observation uses
    // entry 1; the eccentric method goes on to 2 and 3.
    static constexpr int kFirstField[] = {0, IDC_BOUND_G2_HA, IDC_BOUND_STATION_HA, IDC_BOUND_G4_HA};
    GetDlgItem(kFirstField[m_step])->SetFocus();
}

// Leaving the last field of a step with Enter opens the next step. The test against m_step ignores
// a field that isn't of the current step. On the last step nothing happens: a direct side has last
// = 0, so G1_SD2 stays and the side is finished by its button.
void SideObservationDialog::OnEnterAdvance(UINT id) {
    const int from = id == IDC_BOUND_G1_SD2 ? 0 : id == IDC_BOUND_G2_SD2 ? 1 : 2;
    const TEdit* field = from == 0   ? static_cast<TEdit*>(&m_sightings[0].sd2)
                         : from == 1 ? static_cast<TEdit*>(&m_sightings[1].sd2)
                                     : static_cast<TEdit*>(&m_stationHa);
    const int last = int(StepsOf(m_method).size()) - 1;
    if (field->EnterFocus() == 0 || from != m_step || m_step >= last)
        return;
    LayoutSideStep(m_step + 1);
    // Indexed by the step being left, unlike the table in Advance.
    static constexpr int kFocus[] = {IDC_BOUND_G2_HA, IDC_BOUND_STATION_HA, IDC_BOUND_G4_HA};
    GetDlgItem(kFocus[from])->SetFocus();
}

// Stops measuring before the step changes, because results go to the fields of whatever step is
// current. Missing entries don't block the move; FieldsComplete finds them at the end.
void SideObservationDialog::StepButton(int delta) {
    StopMeasuring();
    LayoutSideStep(m_step + delta);
}

bool SideObservationDialog::NoPoint(TEditPno& no) {
    return no.IsNull() || no.GetPno() == kNoneInt || no.GetPno() <= 0;
}

// Acts just when the name was left with Enter; FinishSide does the same for both points whichever
// way they were left.
void SideObservationDialog::RegisterPoint(TEditPno& no, TEditPnm& name) {
    if (name.EnterFocus() != 0)
        no.PutPnonm();
}

void SideObservationDialog::CoordinateInput(TEditPno& no, TEditPnm& name, const char16_t* missing) {
    StopMeasuring();
    if (NoPoint(no)) {
        TMessageBox(missing, u"確認", MB_ICONHAND);
        no.SetFocusPnonm();
        return;
    }
    JZaInput(no.GetPno(), name.GetPnm().GetString(), 0);
}

void SideObservationDialog::OnButton(UINT id) {
    StopMeasuring();
    switch (id) {
    case IDC_BOUND_END:
        m_showScreen(IDD_BOUND_MENU);
        return;
    case IDC_BOUND_SIDE_SEARCH: {
        // Cleared around DoModal and set again on both outcomes; left off, the screen would ignore
        // the instrument from then on.
        m_active = false;
        // Goes in as the current side and comes back as the chosen one.
        int index = m_k;
        SideSearchDialog search(m_work, &index);
        if (search.DoModal() == 1) {
            m_work.SetSidePosition(index);
            ShowSide(m_work.position);
        }
        m_active = true;
        return;
    }
    case IDC_BOUND_SIDE_FIGURE: {
        m_active = false;
        SideFigureDialog figure(m_work);
        figure.DoModal();
        m_active = true;
        return;
    }
    case IDC_BOUND_SIDE_DELETE:
        if (TMessageBox(u"選択中のデータを削除します。\n\n削除後はデータを戻せません。\nよろしいですか？",
                        u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK) {
            m_work.DeleteSide(m_k);
            // Reads the same place again, so fields, method and the delete button follow what the
            // work data now holds there.
            ShowSide(m_k);
        }
        return;
    case IDC_BOUND_SIDE_BACK:
        // Going back reloads the fields, so values not yet stored are dropped. From the first side
        // the way leads to the menu.
        if (m_k > 0) {
            ShowSide(m_k - 1);
            m_work.SetSidePosition(m_k);
        } else {
            m_showScreen(IDD_BOUND_MENU);
        }
        return;
    case IDC_BOUND_NEXT:
        FinishSide();
        return;
    default:
        return;
    }
}

// Blanks the observed values but not the two point numbers, which ShowSide sets itself.
void SideObservationDialog::EmptyFields() {
    for (Sighting& s : m_sightings) {
        s.ha.SetVal(kNone);
        s.va.SetVal(kNone);
        s.sd1.SetVal(kNone);
        s.sd2.SetVal(kNone);
    }
    m_stationHa.SetVal(kNone);
    m_elevationA.SetVal(kNone);
    m_elevationB.SetVal(kNone);
    m_airTemperature.SetVal(kNoneInt);
    m_tapeLength.SetVal(kNone);
}

namespace {

// Which record sighting each field group holds, by method: groups 1, 2, 4.
records::SideSighting* RecordSighting(records::SideRecord& r, int method, int group) {
    // Holds for the tape method too, which has no sightings, so callers must deal with tape before
    // asking.
    if (group == 0)
        return &r.obs1;
    if (method == records::kSideTwoSides && group == 1)
        return &r.obs2;
    // The screen goes A, eccentric point, B, but the record keeps B in obs2, as for two sides, and
    // the eccentric point in obs3. Filling and reading both go through this mapping, so they can't
    // disagree.
    if (method == records::kSideEccentric)
        return group == 1 ? &r.obs3 : &r.obs2;
    return nullptr;
}

} // namespace

void SideObservationDialog::FillFields(const records::SideRecord& side) {
    // A copy, because RecordSighting takes a record it may change.
    records::SideRecord r = side;
    if (m_method == records::kSideTape) {
        m_elevationA.SetVal(r.tape.elevationA);
        m_elevationB.SetVal(r.tape.elevationB);
        m_airTemperature.SetVal(r.tape.airTemperature);
        m_tapeLength.SetVal(r.tape.tapeLength);
        return;
    }
    for (int g = 0; g < 3; ++g)
        if (const records::SideSighting* o = RecordSighting(r, m_method, g)) {
            m_sightings[g].ha.SetVal(o->ha);
            m_sightings[g].va.SetVal(o->va);
            m_sightings[g].sd1.SetVal(o->sd1);
            m_sightings[g].sd2.SetVal(o->sd2);
        }
    if (m_method == records::kSideEccentric)
        m_stationHa.SetVal(r.stationHa);
}

records::SideRecord SideObservationDialog::RecordFromFields() {
    SideObservationDialog& self = *this;
    records::SideRecord r;
    r.method = m_method;
    r.pointA = self.m_aNo.GetPno();
    r.pointB = self.m_bNo.GetPno();
    if (m_method == records::kSideTape) {
        // The empty braces stand for the member between temperature and length, which has no field
        // on this screen.
        r.tape = records::TapeFields{self.m_elevationA.GetVal(),
                                     self.m_elevationB.GetVal(),
                                     self.m_airTemperature.GetVal(),
                                     {},
                                     self.m_tapeLength.GetVal()};
        return r;
    }
    for (int g = 0; g < 3; ++g)
        if (records::SideSighting* o = RecordSighting(r, m_method, g)) {
            Sighting& s = self.m_sightings[g];
            *o = {s.ha.GetVal(), s.va.GetVal(), s.sd1.GetVal(), s.sd2.GetVal()};
        }
    if (m_method == records::kSideEccentric)
        r.stationHa = self.m_stationHa.GetVal();
    r.verticalZero = VerticalZeroOfFields();
    return r;
}

// The index comes from pointer subtraction, so s must point into m_sightings, as the result of
// StepSighting does: &m_sightings[2] gives 2.
void SideObservationDialog::NoteSightingRead(const Sighting* s) {
    m_sightingZero[s - m_sightings] = records::VerticalZeroNote(TSLINKGetCnfMode(10));
}

// Reduces the notes of the sightings the method uses to one. Equal notes give that note, different
// ones give mixed, and one unnoted sighting makes the whole side unnoted. For an eccentric side
// with notes a, b, b, noted goes from a to mixed and stays mixed.
uint8_t SideObservationDialog::VerticalZeroOfFields() const {
    if (m_method == records::kSideTape)
        return records::kVerticalZeroUnnoted;
    const uint8_t now = records::VerticalZeroNote(TSLINKGetCnfMode(10));
    // An empty record, used just to ask RecordSighting which groups the method has.
    records::SideRecord probe;
    int noted = -1;
    for (int g = 0; g < 3; ++g) {
        if (RecordSighting(probe, m_method, g) == nullptr)
            continue;
        const uint8_t z = m_sightingZero[g] == kKeyedNow ? now : m_sightingZero[g];
        // A side stored before the note, read again only in part, stays without it.
        if (z == records::kVerticalZeroUnnoted)
            return records::kVerticalZeroUnnoted;
        noted = noted < 0 || noted == z ? z : records::kVerticalZeroMixed;
    }
    return noted < 0 ? records::kVerticalZeroUnnoted : uint8_t(noted);
}

// Lists the method's fields in step order and stops at the first empty one, so the user is led to
// the earliest gap.
bool SideObservationDialog::FieldsComplete() {
    struct Check {
        TEdit* field;
        std::u16string message;
        int step;
    };
    std::vector<Check> checks;
    const auto sighting = [&](int group, const char16_t* point, int step) {
        Sighting& s = m_sightings[group];
        const std::u16string p = point;
        checks.push_back({&s.ha, p + u"の水平角を入力してください", step});
        checks.push_back({&s.va, p + u"の鉛直角を入力してください", step});
        checks.push_back({&s.sd1, p + u"の斜距離1を入力してください", step});
        checks.push_back({&s.sd2, p + u"の斜距離2を入力してください", step});
    };
    // The step numbers must match the tables behind StepsOf. In the eccentric method group index 2
    // belongs to step 3, since the station angle takes step 2.
    switch (m_method) {
    case records::kSideTwoSides:
        sighting(0, u"Ａ点", 0);
        sighting(1, u"Ｂ点", 1);
        break;
    case records::kSideEccentric:
        sighting(0, u"Ａ点", 0);
        sighting(1, u"偏心点", 1);
        checks.push_back({&m_stationHa, u"器械点の水平角を入力してください", 2});
        sighting(2, u"Ｂ点", 3);
        break;
    case records::kSideTape:
        checks = {{&m_elevationA, u"Ａ点の標高を入力してください", 0},
                  {&m_elevationB, u"Ｂ点の標高を入力してください", 0},
                  {&m_airTemperature, u"気温を入力してください", 0},
                  {&m_tapeLength, u"距離を入力してください", 0}};
        break;
    default:
        sighting(0, u"Ｂ点", 0);
        break;
    }
    for (const Check& c : checks) {
        if (!c.field->IsNull())
            continue;
        TMessageBox(c.message.c_str(), u"入力エラー", MB_ICONHAND);
        // The step has to be laid out first: a field of another step is hidden and disabled and
        // couldn't take the focus.
        if (c.step != m_step)
            LayoutSideStep(c.step);
        c.field->SetFocus();
        return false;
    }
    return true;
}

// Checks the points, then the fields, and only then builds the record. It can be called from an
// earlier step than the last, as the checks cover the whole method.
void SideObservationDialog::FinishSide() {
    StopMeasuring();
    for (auto [no, message] :
         {std::pair{&m_aNo, u"Ａ点を入力してください"}, std::pair{&m_bNo, u"Ｂ点を入力してください"}})
        if (NoPoint(*no)) {
            TMessageBox(message, u"入力エラー", MB_ICONHAND);
            no->SetFocusPnonm();
            return;
        }
    m_aNo.PutPnonm();
    m_bNo.PutPnonm();
    if (!FieldsComplete())
        return;
    // The record that is judged is the very one stored, so the result shown and the data kept
    // agree.
    const records::SideRecord side = RecordFromFields();
    m_active = false;
    SideResultDialog result(side, CurrentReduction());
    const int answer = int(result.DoModal());
    m_active = true;
    // Without OK the fields stay as they are, and the side can be corrected and finished again.
    if (answer != 1)
        return;
    bool stored = false;
    m_work.SaveSide(m_k, side, &stored);
    // A side the store refused stays on the screen with its values, for another try.
    if (!stored)
        return;
    // m_k counts from 0, so the last place is kBoundMaxSides - 1; after it there is no next side
    // to open.
    if (m_k + 1 >= records::kBoundMaxSides) {
        TMessageBox(u"最大辺数を観測しました。", u"確認", MB_ICONEXCLAMATION);
        m_end();
        return;
    }
    m_work.SetSidePosition(m_k + 1);
    ShowSide(m_k + 1);
    // ShowSide may have filled in A already, so entry goes on with B.
    m_bNo.SetFocusPnonm();
}

} // namespace olza::boundobs
