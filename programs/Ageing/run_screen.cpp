/*
 * Runs the test from its start to a pause, a time-out or the closing of the window, and shows its
 * progress. Starting opens the logs and takes the first step; from then on a short timer updates
 * the elapsed time and watches for a turn or a distance result that fails to come. A pause closes
 * the logs but keeps the position and the counters, so that starting again carries on in the same
 * files.
 */
#include "programs/Ageing/run_screen.h"

#include "programs/Ageing/ageing_resource.h"
#include "programs/Ageing/ageing_state.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"
#include "platform/core/format.h"
#include "platform/kernel/clock.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/progress.h"

namespace olza::ageing {
namespace {

constexpr UINT_PTR kTimer = 1;
constexpr UINT kTimerMs = 5;
// A turn of the instrument takes seconds; one that has not finished in a minute has failed.
constexpr DWORD kTurnWatchMs = 60000;

} // namespace

BEGIN_MESSAGE_MAP(RunScreen, TDialog)
ON_BN_CLICKED(IDC_AGE_RUN_START, OnStart)
ON_BN_CLICKED(IDC_AGE_RUN_STOP, OnStop)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

RunScreen::RunScreen() : TDialog(IDD_AGEING_RUN) {
    const ModuleState& s = State();
    // The reference is not measured and every other point is measured on two faces: 2 sets, 5
    // entries and 3 measurements per point give 2 * 2 * 4 * 3 = 48.
    m_total = 2 * s.sets * (s.points.count() - 1) * s.perPoint;
}

BOOL RunScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    m_banner.SubclassDlgItem(IDC_AGE_BANNER, this);
    LOGFONT lf{};
    // Without a dialog font the description stays zeroed apart from the weight, and the system
    // picks a face.
    if (CFont* font = GetFont())
        font->GetLogFont(&lf);
    lf.lfWeight = 800;
    m_bold.CreateFontIndirect(&lf);
    m_banner.SetFont(&m_bold);
    m_banner.m_state = formkit::ColorIndicator::kBlue;
    SendDlgItemMessage(IDC_AGE_PROGRESS, PBM_SETPOS, 0, 0);
    ShowProgress();
    TSLINKSetMsrMode(1, 0);
    SetText(IDC_AGE_STARTED, u"");
    SetText(IDC_AGE_ENDED, u"");
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void RunScreen::OnCancel() {
    // A running measurement is stopped first, so it does not go on reporting to the next screen.
    TSLINKStopDist();
    AgeingProgram::Get().ShowScreen(IDD_AGEING_MAIN);
}

void RunScreen::OnDestroy() {
    // Done here so that the timer and the logs are released whichever way the window is closed.
    KillTimer(kTimer);
    CloseLogs();
    TDialog::OnDestroy();
}

void RunScreen::OpenLogs() {
    const ModuleState& s = State();
    // A log that is still open is left alone; after a pause both are opened again under the same
    // paths and continued at their ends.
    if (!m_prLog.IsOpen())
        m_prLog.Open(s.prLog);
    if (!m_npLog.IsOpen())
        m_npLog.Open(s.npLog);
}

void RunScreen::CloseLogs() {
    m_prLog.Close();
    m_npLog.Close();
}

void RunScreen::WriteToOpenLogs(const std::string& line) {
    // Writing to a closed log does nothing, so if one of the two could not be opened the other
    // still gets its lines.
    m_prLog.Write(line);
    m_npLog.Write(line);
}

void RunScreen::SetBanner(uint8_t colour, const std::u16string& text) {
    m_banner.m_state = colour;
    m_banner.SetWindowText(text.c_str());
    // The colour is a plain member, so the control has to be told to repaint.
    m_banner.Invalidate();
}

void RunScreen::OnStart() {
    OpenLogs();
    m_running = true;
    SetDlgItemText(IDCANCEL, u"検査中止");
    GetDlgItem(IDC_AGE_RUN_START)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_AGE_RUN_STOP)->ShowWindow(SW_SHOW);
    m_banner.m_state = formkit::ColorIndicator::kBlue;
    // A resumed test skips this: no second header or start line, and the start time and error
    // count carry on.
    if (!m_paused) {
        WriteToOpenLogs(HeaderLine());
        m_start = GetTickCount();
        const LocalTime now = Now();
        SetText(IDC_AGE_STARTED, StampText(now));
        WriteToOpenLogs(StartLine(now));
        SetText(IDC_AGE_ENDED, u"");
        m_errors = 0;
    }
    // Before the step: a refused turn pauses the test again.
    m_paused = false;
    Step();
    ShowProgress();
    // The step may already have ended the test.
    if (m_running)
        SetTimer(kTimer, kTimerMs, nullptr);
}

void RunScreen::OnStop() {
    Pause();
}

void RunScreen::Pause() {
    // The timer goes first and the turn flag is cleared, so the watch cannot report a failed turn
    // during the pause.
    KillTimer(kTimer);
    m_turning = false;
    CloseLogs();
    m_paused = true;
    m_running = false;
    TSLINKStopDist();
    SetDlgItemText(IDC_AGE_RUN_START, u"検査再開");
    GetDlgItem(IDC_AGE_RUN_START)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_AGE_RUN_STOP)->ShowWindow(SW_HIDE);
    SetBanner(formkit::ColorIndicator::kRed, u"[検査再開]ボタンで検査を再開します。");
}

void RunScreen::ShowProgress() {
    SetText(IDC_AGE_STEPS, format(u"%d/%d", m_done, m_total));
    // With nothing to measure the bar shows full instead of dividing by zero; otherwise 12 of 48
    // gives 25.
    const int percent = m_total < 0.1 ? 100 : static_cast<int>(static_cast<double>(m_done) / m_total * 100);
    SendDlgItemMessage(IDC_AGE_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    SetText(IDC_AGE_ERRORS, format(u"%d", m_errors));
}

void RunScreen::ShowElapsed() {
    const unsigned long e = GetTickCount() - m_start;
    // For 3725000 ms the hours are 1 and the rest is 125 s, shown as 1:02:05.
    const unsigned long rest = (e / 1000) % 3600;
    const std::u16string text = format(u"%lu:%02lu:%02lu経過", e / 3600000, rest / 60, rest % 60);
    CString shown;
    GetDlgItemText(IDC_AGE_ELAPSED, shown);
    // The timer fires far more often than the text changes, so the label is set only when it
    // differs, which avoids needless repainting.
    if (shown != CString(text.c_str()))
        SetText(IDC_AGE_ELAPSED, text);
}

void RunScreen::OnTimer(UINT_PTR id) {
    // A timer message already in the queue can still arrive after the timer was stopped, hence the
    // check of the running flag.
    if (id != kTimer || !m_running)
        return;
    ShowElapsed();
    if (m_turning && GetTickCount() - m_turnStart >= kTurnWatchMs) {
        TurnFailed();
        return;
    }
    // After 30 s without a result the point is given up: the missing measurement is counted and
    // logged as a time-out, and the test goes on.
    if (m_waiting && GetTickCount() - m_lastResult >= 30000) {
        ++m_count;
        m_error = kMeasureTimeout;
        WriteResult();
        // Cleared only after the line is written, so that the next point starts from zero.
        m_count = 0;
        ++m_errors;
        ShowProgress();
        m_waiting = false;
        // The repeated measurement would go on reporting against the next point.
        TSLINKStopDist();
        MoveOn();
    }
}

} // namespace olza::ageing
