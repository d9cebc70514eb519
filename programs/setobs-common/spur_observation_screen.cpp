/*
 * Drives the observation one step at a time: LoadStep fetches or prepares the entry for an index,
 * fills m_record and the fields from it and sets the labels and buttons. User commands and
 * instrument events then change the fields, and events that lead to a reading are posted as record
 * steps instead of being handled on the spot. Once a manual reading is stored, LoadStep runs again
 * with the next index. While m_events is cleared, instrument events and record steps are dropped.
 * m_source keeps, for the two angles and two distances, whether each was keyed or measured.
 */
#include "programs/setobs-common/spur_observation_screen.h"

#include "programs/setobs-common/auto_progress_screen.h"
#include "programs/setobs-common/class_list_screen.h"
#include "programs/setobs-common/confirmation_drawing_screen.h"
#include "programs/setobs-common/context.h"
#include "programs/setobs-common/observation_screen.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/setobs_constants.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/settings.h"
#include "programs/setobs-common/spur_function_buttons.h"

#include "common/shell_messages.h"
#include "libs/formkit/height_history.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/beeper/beeper.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/kernel/clock.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/scrollbar.h"
#include "platform/user/queue.h"

namespace olza::setobs {

namespace {

// Table directions are in radians, while LoadStep gives the instrument whole seconds: a direction
// of 1.0 is sent as 206264.
constexpr double kSecondsPerRadian = 206264.80624709636;
constexpr int kValueIds[4] = {IDC_KS_HA, IDC_KS_VA, IDC_KS_SD1, IDC_KS_SD2};

std::u16string StoredText(int program, const char16_t* key) {
    WCHAR text[261] = {};
    return GetAppJkn(program, key, text) == 0 ? std::u16string(text) : std::u16string();
}

// A stored number; 0 when missing or not a number.
int StoredNumber(int program, const char16_t* key) {
    long value = 0;
    for (char16_t ch : StoredText(program, key)) {
        // Reading stops at the first character that isn't a digit, so 12a gives 12 and -5 gives 0.
        // The size test lets in nine digits at most, and 999999999 still fits an int.
        if (ch < u'0' || ch > u'9' || value > 99999999)
            break;
        value = value * 10 + (ch - u'0');
    }
    return static_cast<int>(value);
}

} // namespace

std::u16string ProjectionPointName(const std::u16string& stationName, int faceLeftPoints) {
    std::u16string base = stationName;
    // Trailing blanks would otherwise stand between the name and the letter; a name of blanks
    // alone counts as no name.
    while (!base.empty() && base.back() == u' ')
        base.pop_back();
    if (base.empty())
        return {};
    // The letter cycles and the digit counts the rounds: with 0 points T1 becomes T1A, with 26
    // T1A1 and with 27 T1B1.
    base += static_cast<char16_t>(u'A' + faceLeftPoints % 26);
    if (faceLeftPoints / 26 != 0)
        base += static_cast<char16_t>(u'0' + faceLeftPoints / 26);
    return base.substr(0, 16);
}

int NextPointNumber(int no, int step, bool countDown) {
    // Number 3 with a step of 5 counting down would be -2, so 3 is returned again; 99999 likewise
    // stays when counting up.
    const long next = countDown ? static_cast<long>(no) - step : static_cast<long>(no) + step;
    return next >= 1 && next <= 99999 ? static_cast<int>(next) : no;
}

BEGIN_MESSAGE_MAP(SpurObservationScreen, ProgramScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_MESSAGE(WM_RECSTEP, OnRecordStep)
ON_MESSAGE(WM_AUTOSTEP, OnAutoStep)
ON_WM_VSCROLL()
ON_WM_DESTROY()
END_MESSAGE_MAP()

SpurObservationScreen::SpurObservationScreen() : ProgramScreen(IDD_OBSERVATION) {}
// Defined here because the header only declares ConfirmationDrawingScreen, and unique_ptr needs
// the complete type to delete it.
SpurObservationScreen::~SpurObservationScreen() = default;

// The fields must be linked and the lists filled before LoadStep writes into them. The result is
// FALSE so that the dialog keeps the focus LoadStep has set.
BOOL SpurObservationScreen::OnInitDialog() {
    ProgramScreen::OnInitDialog();
    m_progress = std::make_unique<AutoProgressScreen>();
    m_progress->Create(IDD_SPUR_AUTO_PROGRESS, this);
    m_progress->ShowWindow(SW_HIDE);
    m_drawing = std::make_unique<ConfirmationDrawingScreen>();
    m_drawing->Open(this);
    m_conditions = LoadDiscriminationConditions();

    // The order of the two entries matters: the selected index is stored as the point type, 0 or
    // 1.
    const bool boundary = Ctx().programNo == 352;
    for (const char16_t* kind : {boundary ? u"筆界点" : u"突出点", boundary ? u"点検点" : u"検測点"})
        SendDlgItemMessage(IDC_KS_POINT_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kind));
    LinkCombo(m_height, IDC_KS_TARGET_HEIGHT, kNoDouble, -9.999, 99.999, 3, 1);
    formkit::FillHeightHistory(m_height);
    CheckDlgButton(IDC_KS_AUTO_NAME, Ctx().settings.autoName ? BST_CHECKED : BST_UNCHECKED);
    LinkEdit(m_sign, IDC_KS_SIGN, kNoValue, 0, 9999, 4);
    LinkEdit(m_material, IDC_KS_MATERIAL, kNoValue, 0, 9999, 4);
    LinkEdits(m_no, IDC_KS_POINT_NO, m_name, IDC_KS_POINT_NAME);
    const short rounding = static_cast<short>(GetIntJkn(u"AngHoho"));
    LinkEdit(m_ha, IDC_KS_HA, kNoDouble, 4, rounding, 3);
    LinkEdit(m_va, IDC_KS_VA, kNoDouble, 4, rounding, 3);
    LinkEdit(m_sd1, IDC_KS_SD1, kNoDouble, 0.0, 9999.999, 3, 1);
    LinkEdit(m_sd2, IDC_KS_SD2, kNoDouble, 0.0, 9999.999, 3, 1);
    LinkEdit(m_remark, IDC_KS_REMARK, u"", 12);
    if (CWnd* bar = GetDlgItem(IDC_KS_SCROLL))
        bar->SendMessage(SBM_SETRANGE, 0, 2);
    LoadStep(m_index);
    return FALSE;
}

int SpurObservationScreen::Box(const char16_t* text, const char16_t* caption, unsigned flags) {
    FlagCleared off(m_events);
    return TMessageBox(text, caption, flags);
}

// Tests the control's own style bit. IsWindowVisible would also ask the parent, which may still be
// hidden while OnInitDialog loads the first step.
bool SpurObservationScreen::Shown(int id) {
    CWnd* w = GetDlgItem(id);
    return w != nullptr && (w->GetStyle() & WS_VISIBLE) != 0;
}

// ShowControls hides the check box for face-right readings, which makes this 0 there; with the box
// checked it is 2 in program 351 and 1 in 352.
int SpurObservationScreen::DistanceCount() {
    if (!Shown(IDC_KS_DISTANCE) || IsDlgButtonChecked(IDC_KS_DISTANCE) != BST_CHECKED)
        return 0;
    return Shown(IDC_KS_SD2) ? 2 : 1;
}

bool SpurObservationScreen::IsBacksight() const {
    return m_record.kind == records::kSpurBacksight;
}

// Program 352 pads the number to five digits, 42 giving 00042, and needs m_record.pointNo set
// before the call. Otherwise the name comes from the station and the count of face-left points.
std::u16string SpurObservationScreen::AutoName() const {
    const Context& c = Ctx();
    if (c.programNo == 352)
        return m_record.pointNo > 0 ? format(u"%05ld", static_cast<long>(m_record.pointNo)) : u"";
    std::u16string station;
    PointName(c.currentStationPoint, &station);
    return ProjectionPointName(station, CountFaceLeftPoints());
}

void SpurObservationScreen::ShowPrismConstant() {
    SetDlgItemText(IDC_KS_PRISM, format(u"%d", m_record.prismConstant).c_str());
}

// Also used to reload the current step, which drops values typed but not recorded. The order
// matters: m_record comes first, then the number, then ShowControls, since ShowDistanceFields and
// ShowButtons read back which controls are visible.
void SpurObservationScreen::LoadStep(int index) {
    const Context& c = Ctx();
    StopDistance();
    m_index = index;
    // The instrument gets the backsight direction that belongs to the face it is on, or -1 when
    // the table has none.
    const int b = SpurBacksightOf(TSLINKGetAngleFace() != 0 ? 1 : 0);
    TSLINKSetBackSight(
        b >= 0 ? static_cast<int>(Table().entries[static_cast<size_t>(b)].ha * kSecondsPerRadian) : -1);

    int kind = m_nextMode == 1 ? records::kSpurBacksight : records::kSpurPoint;
    ObservationRecord r;
    m_exists = PrepareSpurObservation(index, &r, &kind) == 1;
    m_placeholder = !m_exists && kind == kSpurEntryInserted;
    if (m_placeholder)
        r.kind = records::kSpurPoint; // stored as an observed point
    m_record = r;
    // Only a new, manually observed point in program 351 goes through the discrimination; an
    // inserted entry, a backsight and a stored reading skip it.
    m_armed = c.programNo == 351 && !m_exists && !m_automatic && !m_placeholder &&
              m_record.kind == records::kSpurPoint;

    std::u16string name;
    // The automatic set takes its own target, a stored entry or a backsight already has its
    // number, a new face-left point gets the proposal, and a face-right reading looks for its
    // partner.
    if (!m_exists && m_automatic) {
        TakeAutoTarget();
        PointName(m_record.pointNo, &name);
    } else if (m_exists || m_record.kind == records::kSpurBacksight) {
        PointName(m_record.pointNo, &name);
    } else if (m_record.setIndex == 0) {
        NewPointNumber(&name);
        // Never the backsight's own number: a point recorded as proposed would be stored there.
        if (Table().hasBacksight && m_record.pointNo == Table().backsightPoint) {
            m_record.pointNo = 0;
            name.clear();
        }
    } else {
        // The last face-left reading still waiting for its face-right one; the backsight's
        // number too, whose reading the store files as the backsight's.
        const ObservationTable& t = Table();
        m_record.pointNo = 0;
        // Searched from the end, so the most recent match wins: with points 5, 6 and 7 read on the
        // first face and 7 already on the second, 6 is proposed. Without a match the number stays
        // 0 and the field is left empty.
        for (int k = t.count - 1; k >= 0; --k) {
            const ObservationEntry& e = t.entries[static_cast<size_t>(k)];
            if ((e.kind == records::kSpurBacksight || e.kind == records::kSpurPoint) && e.setIndex == 0 &&
                !SpurHasFaceRight(e.point)) {
                m_record.pointNo = e.point;
                break;
            }
        }
        PointName(m_record.pointNo, &name);
    }

    ShowControls();
    const char16_t* face = m_record.setIndex == 0 ? u"1r" : u"1L";
    SetDlgItemText(IDC_KS_FACE_BUTTON, face);
    SetDlgItemText(IDC_KS_FACE_LABEL, face);
    SetDlgItemText(IDC_KS_KIND_LABEL, IsBacksight() ? u"後視点" : u"視準点");
    SendDlgItemMessage(IDC_KS_POINT_KIND, CB_SETCURSEL, m_record.pointType <= 1 ? m_record.pointType : 0, 0);
    CheckDlgButton(IDC_KS_DISTANCE, m_record.distanceFlag != 0 ? BST_CHECKED : BST_UNCHECKED);
    ShowDistanceFields();
    m_height.SetVal(m_record.targetHeight);
    ShowPrismConstant();
    m_sign.SetVal(m_record.pointType == 0 ? m_record.signClass : kNoValue);
    m_material.SetVal(m_record.pointType == 0 ? m_record.materialClass : kNoValue);
    m_remark.SetVal(RemarkOf(m_record).c_str());

    if (!m_exists && !m_automatic && Connected() && m_record.setIndex == 0 && IsBacksight() &&
        TSLINKGetAngleFace() != 0)
        TSLINKReverseVAngle();

    // A stored keyed reading marks its four values as keyed, so recording it again keeps source 1
    // until new measurements replace the marks.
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
    SetDlgItemText(IDC_KS_SOURCE, m_exists && m_record.source == 1 ? u"1" : u"9");
    if (m_record.pointNo > 0)
        m_no.SetPnonm(m_record.pointNo, name.c_str());
    else
        m_no.SetPno(kNoValue);
    Show(IDC_KS_FACE_BUTTON, m_exists);
    Show(IDC_KS_FACE_LABEL, !m_exists);
    m_secondPage = false;
    ShowButtons();

    // With the instrument connected and a number in place the focus is left alone, as no angle has
    // to be typed.
    if (m_exists)
        GetDlgItem(IDC_BUTTON5)->SetFocus();
    else if (m_no.IsNull())
        m_no.SetFocusPnonm();
    else if (!Connected())
        m_ha.SetFocus();
    RefreshFace2Text();
}

// Fills m_record.pointNo and the name from what StoreNextNumber kept. Going by name, a known name
// brings its own number and an unknown one gets a new number. Going by number, a name already
// registered under it wins over the automatic or stored one.
void SpurObservationScreen::NewPointNumber(std::u16string* name) {
    const Context& c = Ctx();
    const int stored = StoredNumber(c.programNo, u"NextSijunNo");
    const std::u16string storedName = StoredText(c.programNo, u"NextSijunName");
    if (GetIntJkn(u"InpHoho") == 1) {
        *name = storedName;
        const int record = JZaSearchName(storedName.c_str());
        int no = 0;
        if (record >= 0 && JZaGetNo(record, &no) == 0)
            m_record.pointNo = no;
        else
            m_record.pointNo = JZaNewNo();
        return;
    }
    m_record.pointNo = stored;
    if (stored <= 0)
        return;
    if (JZaSearchNo(stored) >= 0 && PointName(stored, name) == 0)
        return;
    *name = c.settings.autoName ? AutoName() : storedName;
}

// Height, prism and distance belong to the first face; type, classes and remark to an observed
// point on it. ShowDistanceFields must follow, as it decides between a distance field and its
// placeholder.
void SpurObservationScreen::ShowControls() {
    const bool first = m_record.setIndex == 0;
    const bool backsight = IsBacksight();
    const bool byName = GetIntJkn(u"InpHoho") != 0;
    for (int id : {IDC_KS_TARGET_HEIGHT, IDC_KS_HEIGHT_LABEL, IDC_KS_PRISM_LABEL, IDC_KS_PRISM}) {
        Show(id, first);
        Enable(id, first);
    }
    const bool point = first && !backsight;
    Show(IDC_KS_AUTO_NAME, point && !byName);
    for (int id : {IDC_KS_POINT_KIND, IDC_KS_POINT_KIND_LABEL, IDC_KS_SIGN, IDC_KS_MATERIAL,
                   IDC_KS_SIGN_BUTTON, IDC_KS_MATERIAL_BUTTON, IDC_KS_REMARK, IDC_KS_REMARK_LABEL})
        Show(id, point);
    Enable(IDC_KS_POINT_KIND, point);
    const bool classes = point && m_record.pointType == 0;
    for (int id : {IDC_KS_SIGN, IDC_KS_MATERIAL, IDC_KS_SIGN_BUTTON, IDC_KS_MATERIAL_BUTTON})
        Enable(id, classes);
    for (int id : {IDC_KS_DISTANCE, IDC_KS_SD_LABEL, IDC_KS_SD1_PLACE})
        Show(id, first);
    Show(IDC_KS_SD2_PLACE, first && Ctx().programNo == 351);
    Show(IDC_KS_ZERO_HINT, first && backsight);
}

// A distance place shows the field when the box is checked and the placeholder when it isn't; if
// the box itself is hidden, both go. Program 352 has no second distance.
void SpurObservationScreen::ShowDistanceFields() {
    const bool shown = Shown(IDC_KS_DISTANCE);
    const bool on = shown && IsDlgButtonChecked(IDC_KS_DISTANCE) == BST_CHECKED;
    const bool second = Ctx().programNo == 351;
    Show(IDC_KS_SD1, on);
    Show(IDC_KS_SD2, on && second);
    Show(IDC_KS_SD1_PLACE, shown && !on);
    Show(IDC_KS_SD2_PLACE, shown && !on && second);
}

// The state of the name box is read from the window, so this runs after ShowControls. The ids from
// IDC_BUTTON0 to IDC_BUTTON5 must stay consecutive.
void SpurObservationScreen::ShowButtons() {
    SpurButtonState s;
    s.program = Ctx().programNo;
    s.secondPage = m_secondPage;
    s.placeholder = m_placeholder;
    s.existingRecord = m_exists;
    s.tableEntries = Table().count;
    s.kind = m_record.kind;
    s.face = m_record.setIndex;
    s.nameBoxShown = Shown(IDC_KS_AUTO_NAME);
    s.autoNames = Ctx().settings.autoName;
    const auto buttons = SpurButtons(s);
    for (int i = 0; i < 6; ++i) {
        SetCaption(IDC_BUTTON0 + i, buttons[static_cast<size_t>(i)].label.c_str());
        Enable(IDC_BUTTON0 + i, buttons[static_cast<size_t>(i)].enabled);
    }
}

// Without a point the text is cleared. Otherwise it is face, kind and point separated by colons;
// the point is the name when InpHoho isn't 0 and a name is there, else the number padded to five
// places.
void SpurObservationScreen::RefreshFace2Text() {
    if (m_no.IsNull() || m_no.GetPno() == kNoValue) {
        TSLINKClrFace2String();
        return;
    }
    const CString name = m_name.GetPnm();
    const std::u16string point = GetIntJkn(u"InpHoho") != 0 && !name.IsEmpty()
                                     ? std::u16string(name.GetString())
                                     : format(u"%5ld", static_cast<long>(m_no.GetPno()));
    TSLINKSetFace2String(format(u"%s:%s:%s", m_record.setIndex == 0 ? u"1r" : u"1L",
                                IsBacksight() ? u"後視" : u"視準", point.c_str())
                             .c_str());
}

// Going back to the first type restores the classes from m_record, not those typed in between.
// m_record.pointType isn't touched, as Record reads the selection itself.
void SpurObservationScreen::PointKindChanged() {
    const int index = static_cast<int>(SendDlgItemMessage(IDC_KS_POINT_KIND, CB_GETCURSEL, 0, 0));
    const bool classes = index == 0;
    for (int id : {IDC_KS_SIGN, IDC_KS_MATERIAL, IDC_KS_SIGN_BUTTON, IDC_KS_MATERIAL_BUTTON})
        Enable(id, classes);
    m_sign.SetVal(classes ? m_record.signClass : kNoValue);
    m_material.SetVal(classes ? m_record.materialClass : kNoValue);
}

void SpurObservationScreen::FaceButton() {
    const int point = m_no.IsNull() ? 0 : m_no.GetPno();
    const int k = SpurNextReadingOf(point, m_record.setIndex);
    if (k >= 0 && k != m_index)
        LoadStep(k);
}

BOOL SpurObservationScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    const auto resetPage = [this] {
        if (m_secondPage) {
            m_secondPage = false;
            ShowButtons();
        }
    };
    // A running distance measurement is stopped first and events stay off until the command is
    // done, so no reading lands in a step the command is about to change.
    if (code == BN_CLICKED && id >= IDC_BUTTON0 && id <= IDC_BUTTON5) {
        StopDistance();
        FlagCleared off(m_events);
        Button(id);
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_KS_FACE_BUTTON) {
        StopDistance();
        FlagCleared off(m_events);
        FaceButton();
        return TRUE;
    }
    if (code == BN_CLICKED && (id == IDC_KS_SIGN_BUTTON || id == IDC_KS_MATERIAL_BUTTON)) {
        StopDistance();
        FlagCleared off(m_events);
        PickClasses();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_KS_DISTANCE) {
        m_record.distanceFlag =
            static_cast<uint8_t>(IsDlgButtonChecked(IDC_KS_DISTANCE) == BST_CHECKED ? 1 : 0);
        ShowDistanceFields();
        resetPage();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_KS_AUTO_NAME) {
        Ctx().settings.autoName = IsDlgButtonChecked(IDC_KS_AUTO_NAME) == BST_CHECKED;
        ShowButtons();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == IDC_KS_POINT_KIND) {
        PointKindChanged();
        return TRUE;
    }
    if (code == CBN_KILLFOCUS && id == IDC_KS_TARGET_HEIGHT) {
        if (m_height.IsNull())
            m_height.SetVal(0);
        resetPage();
    }
    TrackValueFocus(kValueIds, id, code);
    // The range test relies on the order of the resource ids from IDC_KS_SIGN to IDC_KS_SD2, with
    // the point number and name among them.
    if (code == EN_KILLFOCUS && id >= IDC_KS_SIGN && id <= IDC_KS_SD2) {
        if (id == IDC_KS_POINT_NO || id == IDC_KS_POINT_NAME)
            RefreshFace2Text();
        resetPage();
    }
    return ProgramScreen::OnCommand(wParam, lParam);
}

// Record steps are posted rather than called, so the event handler returns before recording starts
// and before one of its message boxes can open.
LRESULT SpurObservationScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    if (!m_events)
        return 0;
    switch (code) {
    case 0:
    case 1:
        StopDistance();
        break;
    // Program 351 loads the step again, since the backsight direction sent to the instrument
    // depends on its face.
    case 11:
        if (Ctx().programNo == 351)
            LoadStep(m_index);
        break;
    case 12:
    case 14:
    case 15:
    case 30:
        if (const int step = AutomaticEvent(static_cast<unsigned>(code), FaceLeftDistance); step >= 0)
            PostMessage(WM_RECSTEP, static_cast<WPARAM>(step), 0);
        break;
    // A fresh distance brings its prism constant with it even on a stored reading, while codes 24
    // and 50 below leave a stored reading's constant alone.
    case 20:
    case 21:
    case 22:
        m_record.prismConstant = PrismConstantInUse();
        ShowPrismConstant();
        if (const int step = TakeDistance(DistanceCount()); step >= 0)
            PostMessage(WM_RECSTEP, static_cast<WPARAM>(step), 0);
        break;
    case 24:
    case 50:
        if (!m_exists) {
            m_record.prismConstant = PrismConstantInUse();
            ShowPrismConstant();
        }
        break;
    case 25:
    case 32:
        // The last argument tells OnAutoStep which event it was: 1 for code 32, 2 for code 25.
        if (FullAutomatic()) {
            m_progress->ShowWindow(SW_HIDE);
            PostMessage(WM_AUTOSTEP, 3, code == 32 ? 1 : 2);
        }
        break;
    // Measures a distance on its own: m_pending is cleared here, while OnRecordStep sets it when
    // it needs the distance for a record.
    case 40:
        m_pending = false;
        if (DistanceCount() > 0) {
            m_phase = 1;
            TSLINKStartDist();
        }
        break;
    case 41:
        PostMessage(WM_RECSTEP, 0, 0);
        break;
    case 42:
        PostMessage(WM_RECSTEP, 2, 0);
        break;
    case 70: {
        m_record.prismConstant = 0;
        ShowPrismConstant();
        TakeMeasurement(DistanceCount());
        if (!m_secondPage)
            GetDlgItem(IDC_BUTTON5)->SetFocus();
        break;
    }
    default:
        break;
    }
    return 0;
}

void SpurObservationScreen::OnVScroll(UINT code, UINT, CScrollBar*) {
    StepPointFields(code, m_no, m_name);
}

// The controls still exist while the window handles WM_DESTROY, so the height list can be read
// here. The tests cover child windows that were not created or are already destroyed.
void SpurObservationScreen::OnDestroy() {
    TSLINKClrFace2String();
    if (m_progress && m_progress->GetSafeHwnd() != nullptr)
        m_progress->DestroyWindow();
    if (m_drawing && m_drawing->GetSafeHwnd() != nullptr)
        m_drawing->DestroyWindow();
    // The list as it stands: a height typed at this station is offered at the next.
    formkit::SaveHeightHistory(m_height);
    ProgramScreen::OnDestroy();
}

} // namespace olza::setobs
