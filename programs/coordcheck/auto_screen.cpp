/*
 * Drives an automatic measuring run over the points of a work record, and lets the user turn to or
 * reset single points between runs. A run is a state machine fed by two message streams: steps the
 * screen posts to itself, and events from the instrument. Each point goes through aiming, locking
 * for a prism, measuring, and recording or marking as failed, and the index moves on only once the
 * point is saved. m_run says whether steps and events count at all, while m_phase says which
 * instrument event is currently expected. Both must be set before the call that provokes the
 * answer, or the answer is dropped.
 */
#include "programs/coordcheck/auto_screen.h"

#include "programs/coordcheck/check_geometry.h"
#include "programs/coordcheck/check_texts.h"
#include "programs/coordcheck/check_work.h"
#include "programs/coordcheck/coordcheck_resource.h"
#include "programs/coordcheck/program.h"

#include "outside/beeper/beeper.h"
#include "outside/mathkit/mathkit.h"

#include "common/records/vertical_zero.h"
#include "common/shell_messages.h"
#include "libs/formkit/list_handlers.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/kernel/clock.h"
#include "platform/mfc/data_exchange.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/progress.h"
#include "platform/user/queue.h"

namespace olza::coordcheck {

namespace {

constexpr int kAppFlag = 101; // while set the instrument library starts no focus of its own after a lock

// Looks at the lower half only: 0x10000 gives false, 0x10001 gives true.
bool Low16(int v) {
    return (v & 0xFFFF) != 0;
}

} // namespace

// The button range also takes in IDC_CHECK_BUTTON3, which has no case in OnButton and ends in its
// default branch.
BEGIN_MESSAGE_MAP(AutoScreen, ModelessScreen)
ON_NOTIFY(LVN_GETDISPINFO, IDC_CHECK_RUN_LIST, OnCellText)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_MESSAGE(WM_CHECKSTEP, OnStep)
ON_COMMAND_RANGE(IDC_CHECK_BUTTON1, IDC_CHECK_BUTTON6, OnButton)
ON_NOTIFY(NM_DBLCLK, IDC_CHECK_RUN_LIST, OnDoubleTap)
ON_WM_DESTROY()
END_MESSAGE_MAP()

AutoScreen::AutoScreen() : ModelessScreen(IDD_CHECK_AUTO) {}

// Runs from within the base class's OnInitDialog, so m_list is attached by the time the rows are
// filled.
void AutoScreen::DoDataExchange(CDataExchange* dx) {
    ModelessScreen::DoDataExchange(dx);
    DDX_Control(dx, IDC_CHECK_RUN_LIST, m_list);
}

BOOL AutoScreen::OnInitDialog() {
    ModelessScreen::OnInitDialog();
    // Stays set for the life of the window; OnDestroy clears it again.
    TSLINKSetCnfMode(kAppFlag, 1);
    {
        formkit::ReportsHeld held;
        const CheckWork& w = CheckWork::Get();
        CheckGeometry::Get().ComputeStation(w.setup());
        m_run = kIdle;
        m_current = 0;
        SetText(IDC_CHECK_TITLE, w.header().title);
        const bool prism = w.header().programNo == records::kCheckProgramPrism;
        // Reflector mode and constant item go together: 0 with 20 for the prism program, 1 with 21
        // otherwise. The first is used when measuring starts, the second when the point is
        // recorded.
        m_reflector = prism ? 0 : 1;
        m_constantItem = prism ? 20 : 21;
        m_rows.Fill(m_list);
        SendDlgItemMessage(IDC_CHECK_PROGRESS, PBM_SETRANGE32, 0, w.count());
        SendDlgItemMessage(IDC_CHECK_PROGRESS, PBM_SETSTEP, 1, 0);
        SetText(IDC_CHECK_COUNTER, u"");
        SetTexts();
    }
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void AutoScreen::OnDestroy() {
    TSLINKSetCnfMode(kAppFlag, 0);
    ModelessScreen::OnDestroy();
}

// Also blanks the status line when no run is on, so a closing message has to be written after this
// call.
void AutoScreen::SetTexts() {
    const bool running = m_run == kRunning;
    SetText(IDC_CHECK_BUTTON1, running ? u"中止" : u"終了");
    SetText(IDC_CHECK_BUTTON2, running ? u"" : u"初期化");
    SetText(IDC_CHECK_BUTTON4, running ? u"" : u"旋回");
    SetText(IDC_CHECK_BUTTON5, running ? u"" : u"<前へ");
    SetText(IDC_CHECK_BUTTON6, running ? u"停止" : m_run == kPaused ? u"再開" : u"開始");
    SetText(IDC_CHECK_STATUS, running ? u"自動計測中" : u"");
}

// Going through the message queue lets each step return before the next begins, so buttons and
// instrument events get their turn between steps and a long list doesn't nest calls.
void AutoScreen::Post(Step step) {
    PostMessage(WM_CHECKSTEP, static_cast<WPARAM>(step), 0);
}

LRESULT AutoScreen::OnStep(WPARAM step, LPARAM) {
    // Steps still queued when the run is paused or ended are discarded here.
    if (m_run != kRunning)
        return 0;
    const CheckWork& w = CheckWork::Get();
    switch (step) {
    case kNext:
        if (m_current < w.count())
            Post(kAim);
        else
            EndRun();
        break;
    case kAim:
        Aim(true);
        break;
    case kMeasure:
        m_phase = kMeasuring;
        TSLINKSetMsrMode(2, m_reflector);
        TSLINKStartDist();
        break;
    case kRecord:
        Record();
        break;
    case kFailed:
        MarkFailed();
        break;
    case kAdvance:
        m_phase = kNone;
        ++m_current;
        Post(kNext);
        break;
    default:
        break;
    }
    return 0;
}

// With counted false the same point is aimed at again, leaving counter, progress bar and time
// estimate as they were.
void AutoScreen::Aim(bool counted) {
    const CheckWork& w = CheckWork::Get();
    if (m_current >= w.count()) {
        Post(kNext);
        return;
    }
    const CheckPointRecord& r = w.point(m_current);
    // Measured points are passed over before counting, matching Start, which leaves them out of
    // m_toMeasure.
    if (r.state == records::kCheckMeasured) {
        Post(kAdvance);
        return;
    }
    if (counted) {
        // No estimate before the first turn. m_turned can lag behind m_done: if the second point's
        // angles can't be computed, the third arrives here with m_turned 1 and m_done 2.
        if (m_turned > 0)
            SetText(IDC_CHECK_STATUS,
                    TimeEstimate(long(GetTickCount() - m_startTick), m_turned, m_toMeasure, m_done));
        ++m_done;
        SetText(IDC_CHECK_COUNTER, format(u"[%3d/%3d]", m_done, m_toMeasure));
        SendDlgItemMessage(IDC_CHECK_PROGRESS, PBM_SETPOS, WPARAM(m_done), 0);
    }
    m_rows.Select(m_current);
    int ha = 0, zenith = 0;
    double distance = 0;
    if (CheckGeometry::Get().ComputeTurnAngles(r.pointNo, r.targetHeight, &ha, &zenith, &distance) != 0) {
        m_phase = kNone;
        Post(kFailed);
        return;
    }
    if (Prism() && !Low16(TSLINKGetStatus(1)) && !Low16(TSLINKGetStatus(7)))
        TSLINKPrismHold(0);
    // Set before the turn is ordered, because event 12 is ignored in any other phase.
    m_phase = kTurning;
    TSLINKRotateAngle(ha, zenith);
    TSLINKAutoFocus(distance);
    if (counted)
        ++m_turned;
}

void AutoScreen::Record() {
    CheckWork& w = CheckWork::Get();
    if (m_current >= w.count())
        return;
    m_phase = kNone;
    // Works on a copy, so the list's point changes only through SavePoint in Keep.
    CheckPointRecord r = w.point(m_current);
    r.state = records::kCheckMeasured;
    r.verticalZero = records::VerticalZeroNote(VerticalZeroSetting());
    double ha = TSLINKGetAngleData(1);
    // Converted in place; the record holds degrees-minutes-seconds, which TurnToSelected converts
    // back.
    Calc_secdms(&ha);
    double va = TSLINKXchgV0Dir(TSLINKGetAngleData(3));
    Calc_secdms(&va);
    r.horizontalAngle = ha;
    r.verticalAngle = va;
    // The coordinates below are computed from this rounded distance, so they agree with the stored
    // one.
    r.slopeDistance = CheckGeometry::Get().rounding().Distance(TSLINKGetDistData(4));
    CheckGeometry::Get().ComputeCoords(ha, va, r.slopeDistance, r.targetHeight, &r.x, &r.y, &r.z);
    // The cast cuts off the fraction: a product of 34.5 is stored as 34.
    r.targetConstant = static_cast<int32_t>(TSLINKGetCnfFactor(m_constantItem) * 1000.0);
    Keep(r);
}

// Common end of Record and MarkFailed. The row is redrawn whether or not the save succeeded.
void AutoScreen::Keep(const CheckPointRecord& r) {
    const bool kept = CheckWork::Get().SavePoint(m_current, r) == 0;
    m_rows.Refresh(m_current);
    if (kept) {
        Post(kAdvance);
        return;
    }
    // The work record refused the point (said by its box): the run stops on it, as "停止" stops
    // it, rather than go on measuring points that are not kept; "再開" takes it up again.
    m_run = kPaused;
    SetTexts();
}

// Changes only the state. A failed point isn't a measured one, so a later Start counts and aims at
// it again.
void AutoScreen::MarkFailed() {
    CheckWork& w = CheckWork::Get();
    if (m_current >= w.count())
        return;
    m_phase = kNone;
    CheckPointRecord r = w.point(m_current);
    r.state = records::kCheckFailed;
    Keep(r);
}

void AutoScreen::EndRun() {
    CheckWork& w = CheckWork::Get();
    CheckSetupRecord s = w.setup();
    if (StampRunEnd(&s))
        w.WriteSetup(s);
    m_run = kIdle;
    m_phase = kNone;
    m_current = 0;
    // Comes before the completion text, which it would otherwise wipe.
    SetTexts();
    int measured = 0;
    {
        formkit::ReportsHeld held;
        for (int i = 0; i < w.count(); ++i)
            measured += w.point(i).state == records::kCheckMeasured ? 1 : 0;
    }
    SetText(IDC_CHECK_STATUS, format(u"計測完了：%3d/%3d点", measured, w.count()));
    SoundBeep(29, 0);
}

// Each case checks the phase, so a late or repeated event does nothing.
LRESULT AutoScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    if (m_run != kRunning)
        return 0;
    switch (code) {
    case 12: // the turn finished
        if (m_phase != kTurning)
            break;
        if (!Prism()) {
            m_phase = kMeasuring;
            Post(kMeasure);
        } else if (!Low16(TSLINKGetStatus(7))) {
            // Events 30 (go on to measure) and 32 (mark as failed) are heeded only in this phase.
            m_phase = kLocking;
            TSLINKPrismHold(1);
        } else {
            // ID tracking holds the prism already: measure at once.
            TSLINKPrismHold(1);
            TSLINKSetMsrMode(1, 0);
            m_phase = kMeasuring;
            Post(kMeasure);
        }
        break;
    case 22:
        if (m_phase == kMeasuring) {
            TSLINKStopDist();
            // Cleared at once, so a second event 22 arriving before the posted step runs can't
            // record the point twice.
            m_phase = kNone;
            Post(kRecord);
        }
        break;
    case 25:
        if (m_phase == kMeasuring) {
            TSLINKStopDist();
            m_phase = kNone;
            Post(kFailed);
        }
        break;
    case 30:
        if (Prism() && m_phase == kLocking) {
            m_phase = kMeasuring;
            Post(kMeasure);
        }
        break;
    case 32:
        if (Prism() && m_phase == kLocking) {
            m_phase = kNone;
            Post(kFailed);
        }
        break;
    case 40:
    case 41:
        // Only a telescope at rest (turned, and for the prism locked) gives a point to store.
        if (m_phase == kMeasuring)
            Post(kMeasure);
        break;
    default:
        break;
    }
    return 0;
}

void AutoScreen::Start() {
    const CheckWork& w = CheckWork::Get();
    // Resuming starts at the selected row, so the user can skip ahead or go back; with no
    // selection the run continues where it stopped.
    if (m_run == kPaused) {
        const int row = formkit::ListSelectedRow(m_list.GetSafeHwnd());
        if (row >= 0)
            m_current = row;
    }
    // Counts from the starting row down. With ten points, a start at index 4 and indexes 5 and 6
    // already measured, the result is 4.
    int toMeasure = 0;
    for (int i = m_current; i < w.count(); ++i)
        toMeasure += w.point(i).state != records::kCheckMeasured ? 1 : 0;
    m_toMeasure = toMeasure;
    m_turned = 0;
    // m_run is left alone, so a paused run stays paused.
    if (toMeasure == 0) {
        Box(u"計測点がありませんでした。", u"確認", MB_ICONHAND);
        return;
    }
    m_run = kRunning;
    m_phase = kNone;
    // Restarted together with m_turned, which keeps the time spent paused out of the estimate.
    m_startTick = GetTickCount();
    m_done = 0;
    SendDlgItemMessage(IDC_CHECK_PROGRESS, PBM_SETRANGE32, 0, toMeasure);
    SendDlgItemMessage(IDC_CHECK_PROGRESS, PBM_SETPOS, 0, 0);
    Post(kNext);
}

void AutoScreen::Abort() {
    // Must precede the question, since messages are still handled while the box is open.
    m_run = kIdle;
    if (Box(u"自動計測を中止します。\nよろしいですか？", u"確認", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
        CheckProgram::Get().ShowScreen(IDD_CHECK_MENU);
        return;
    }
    // Steps and events that came while the question was open were dropped: aim at the current
    // point again so that the run goes on.
    m_run = kRunning;
    m_phase = kNone;
    SetTexts();
    // If the point was already saved as measured and only its advance was dropped, Aim sees the
    // state and posts the advance again.
    Aim(false);
}

bool AutoScreen::ResetPoint(int i) {
    CheckWork& w = CheckWork::Get();
    CheckPointRecord r = w.point(i);
    ResetMeasurement(&r);
    return w.SavePoint(i, r) == 0;
}

void AutoScreen::ResetAll() {
    if (Box(u"計測データを初期化します。\nよろしいですか？", u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) !=
        IDOK)
        return;
    formkit::ReportsHeld held;
    CheckWork& w = CheckWork::Get();
    m_list.SetRedraw(FALSE);
    for (int i = 0; i < w.count(); ++i) {
        // Open points have nothing to reset, which spares a write for each.
        if (w.point(i).state == records::kCheckOpen)
            continue;
        // A reset the work record refused (said once by its box) ends the reset there: the
        // points not reset keep their measurements, on the list as in the work record.
        const bool reset = ResetPoint(i);
        m_rows.Refresh(i);
        if (!reset)
            break;
    }
    // Reached after an early break too; otherwise the list would stay frozen.
    m_list.SetRedraw(TRUE);
}

void AutoScreen::TurnToSelected() {
    const int row = formkit::ListSelectedRow(m_list.GetSafeHwnd());
    const CheckWork& w = CheckWork::Get();
    if (row < 0 || row >= w.count())
        return;
    const CheckPointRecord& r = w.point(row);
    if (r.state == records::kCheckMeasured) {
        // Undoes Record's conversions in reverse order: first back to seconds, then the vertical
        // direction.
        TSLINKRotateAngle(DmsToSeconds(r.horizontalAngle), TSLINKXchgV0Dir(DmsToSeconds(r.verticalAngle)));
        TSLINKAutoFocus(r.slopeDistance);
        return;
    }
    int ha = 0, zenith = 0;
    double distance = 0;
    if (CheckGeometry::Get().ComputeTurnAngles(r.pointNo, r.targetHeight, &ha, &zenith, &distance) != 0) {
        Box(u"旋回角度を計算できません。", u"計算エラー", MB_ICONHAND);
        return;
    }
    TSLINKRotateAngle(ha, zenith);
    TSLINKAutoFocus(distance);
}

void AutoScreen::OnButton(UINT id) {
    // Any button stops a distance measurement in progress, even one that has no effect during a
    // run.
    TSLINKStopDist();
    const bool running = m_run == kRunning;
    switch (id) {
    case IDC_CHECK_BUTTON1:
        if (running) {
            Abort();
            // Returns without SetTexts: the screen has either been left or Abort has refreshed the
            // texts itself.
            return;
        }
        CheckProgram::Get().ShowScreen(IDD_CHECK_MENU);
        return;
    case IDC_CHECK_BUTTON2:
        if (!running)
            ResetAll();
        break;
    case IDC_CHECK_BUTTON4:
        if (!running)
            TurnToSelected();
        break;
    case IDC_CHECK_BUTTON5:
        if (!running) {
            CheckProgram::Get().ShowScreen(IDD_CHECK_SETUP);
            return;
        }
        break;
    case IDC_CHECK_BUTTON6:
        // Pausing keeps m_current; the phase is left as it is, because Start clears it.
        if (running)
            m_run = kPaused;
        else
            Start();
        break;
    default:
        break;
    }
    SetTexts();
}

// Only measured rows can be reset this way; failed ones are left to ResetAll or to another run.
void AutoScreen::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    if (m_run == kRunning)
        return;
    const int row = formkit::ListSelectedRow(m_list.GetSafeHwnd());
    const CheckWork& w = CheckWork::Get();
    if (row < 0 || row >= w.count() || w.point(row).state != records::kCheckMeasured)
        return;
    if (Box(u"選択データを初期化します。\nよろしいですか？", u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) !=
        IDOK)
        return;
    ResetPoint(row);
    m_rows.Refresh(row);
}

void AutoScreen::OnCellText(NMHDR* notify, LRESULT* result) {
    *result = 0;
    m_rows.DispInfo(reinterpret_cast<NMLVDISPINFO*>(notify));
}

} // namespace olza::coordcheck
