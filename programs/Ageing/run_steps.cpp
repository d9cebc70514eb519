// The test itself: choosing and turning to the next target, the instrument events, the result
// lines and the end of the test.

#include "programs/Ageing/ageing_resource.h"
#include "programs/Ageing/ageing_state.h"
#include "programs/Ageing/run_screen.h"

#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/format.h"
#include "platform/kernel/clock.h"

namespace olza::ageing {
namespace {

constexpr UINT_PTR kTimer = 1;

// Indexed by phase: 0 and 1 are the prism phases, 2 and 3 the non-prism ones. The point number is
// shown as it stands, without adding 1, because entry 0 is the reference.
constexpr const char16_t* kPhaseTexts[4] = {
    u"検査中...(%d/%dset:No.%d:プリズム:正側)", u"検査中...(%d/%dset:No.%d:プリズム:反側)",
    u"検査中...(%d/%dset:No.%d:ノンプリ:正側)", u"検査中...(%d/%dset:No.%d:ノンプリ:反側)"};

// Calc_dmsrad converts in place; the by-value parameter serves as its scratch copy.
double radians(double dms) {
    Calc_dmsrad(&dms);
    return dms;
}

double dms_of_seconds(int seconds) {
    double v = seconds;
    Calc_secdms(&v);
    return v;
}

} // namespace

// Takes radians. True only means the instrument accepted the turn; its end is reported later by
// event 12.
bool RunScreen::Turn(double h, double v) {
    if ((TSLINKGetStatus(1) & 0xFFFF) == 0)
        TSLINKPrismHold(0);
    return TSLINKRotateAngle(ToArcSeconds(h), TSLINKXchgV0Dir(ToArcSeconds(v))) == 0;
}

void RunScreen::TurnFailed() {
    m_turning = false;
    const int point = m_at.point;
    Pause();
    TMessageBox(format(u"No.%d への旋回ができませんでした。\n検査を停止しました。", point).c_str(),
                u"旋回エラー", MB_ICONHAND);
}

// Starts at most one turn and returns; the events carry the test on from there. Entries whose mode
// doesn't belong to the current phase are passed over in the loop, which may cross into another
// phase or set.
void RunScreen::Step() {
    const ModuleState& s = State();
    const double referenceHa = radians(s.points.at(0).ha);
    const double referenceDirection = radians(s.referenceDirection);
    for (;;) {
        // Must come before the at() below, which would otherwise index past the list.
        if (m_at.point >= s.points.count()) {
            Pause();
            return;
        }
        const AgeingPoint& entry = s.points.at(m_at.point);
        if (!ModeBelongsTo(entry.mode, m_at.phase)) {
            if (!Advance(m_at, s.points.count(), s.sets)) {
                Finish();
                return;
            }
            continue;
        }
        // Only the first phase of each pair sends the measuring mode; phases 1 and 3 run on the
        // mode already set.
        if (m_at.phase == 0 || m_at.phase == 2)
            TSLINKSetMsrMode(2, m_at.phase == 0 ? 0 : 1);
        SetBanner(formkit::ColorIndicator::kBlue,
                  format(kPhaseTexts[m_at.phase], m_at.set + 1, s.sets, m_at.point));
        const bool right = FaceRight(m_at.phase);
        if (!Turn(TargetHorizontal(radians(entry.ha), referenceHa, referenceDirection, right),
                  TargetVertical(radians(entry.va), right, TSLINKGetCnfMode(10)))) {
            TurnFailed();
            return;
        }
        // Set only once the turn is accepted, so a refused one is never timed as under way.
        m_turning = true;
        m_turnStart = GetTickCount();
        return;
    }
}

void RunScreen::MoveOn() {
    const ModuleState& s = State();
    if (Advance(m_at, s.points.count(), s.sets))
        Step();
    else
        Finish();
}

// Reads the phase, set and point from m_at, so it has to run before MoveOn changes them. Clearing
// m_error at the end keeps one failure from marking the next line.
void RunScreen::WriteResult() {
    ResultFields r;
    r.faceRight = FaceRight(m_at.phase);
    r.set = m_at.set + 1;
    r.point = m_at.point;
    r.count = m_count;
    r.time = Now();
    r.ha = dms_of_seconds(TSLINKGetAngleData(1));
    r.va = dms_of_seconds(TSLINKXchgV0Dir(TSLINKGetAngleData(3)));
    r.distance = m_error == kNoError ? TSLINKGetDistData(4) : 0.0;
    r.error = m_error;
    LogFile& log = m_at.phase <= 1 ? m_prLog : m_npLog;
    log.Write(ResultLine(r));
    m_error = kNoError;
}

// m_done isn't raised here, so Finish compares a smaller count with m_total when it picks the
// banner colour.
void RunScreen::PointFailed(int error) {
    m_error = error;
    WriteResult();
    ++m_errors;
    ShowProgress();
    MoveOn();
}

LRESULT RunScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    if (!m_running)
        return 0;
    switch (code) {
    // A prism point first needs the lock, so its measuring waits for event 30; a non-prism point
    // starts measuring at once.
    case 12: // turn finished
        m_turning = false;
        if (m_at.phase <= 1)
            TSLINKPrismHold(1);
        else
            TSLINKStartDist();
        break;
    case 30: // three seconds after a prism lock
        // The count check keeps a lock reported again in mid-point from restarting the
        // measurement.
        if (m_at.phase <= 1 && m_count == 0) {
            Sleep(1000);
            TSLINKStartDist();
        }
        break;
    case 20:
    case 21:
    case 22:
        ++m_done;
        ShowProgress();
        // Raised before the line is written, so counts in the log start at 1. With perPoint 2, the
        // first result logs 1 and starts the gap clock; the second logs 2, stops measuring and
        // moves on.
        ++m_count;
        WriteResult();
        if (m_count < State().perPoint) {
            m_waiting = true;
            m_lastResult = GetTickCount();
            break;
        }
        m_waiting = false;
        TSLINKStopDist();
        m_count = 0;
        MoveOn();
        break;
    case 32:
        PointFailed(kNoPrism);
        break;
    case 25:
        PointFailed(kStartTimeout);
        break;
    default:
        break;
    }
    return 0;
}

// The order matters: the end line needs the logs still open, and the banner needs m_done before it
// is reset.
void RunScreen::Finish() {
    KillTimer(kTimer);
    WriteToOpenLogs(EndLine(Now()));
    CloseLogs();
    SetBanner(m_done >= m_total ? formkit::ColorIndicator::kGreen : formkit::ColorIndicator::kRed,
              u"エージング検査を終了しました。");
    ShowElapsed();
    SetText(IDC_AGE_ENDED, StampText(Now()));
    // Cleared before the closing turn, so that turn's event 12 is ignored and starts no
    // measurement.
    m_running = false;
    m_turning = false;
    m_at = RunPosition{};
    m_count = 0;
    m_done = 0;
    TSLINKStopDist();
    const ModuleState& s = State();
    Turn(radians(s.referenceDirection), radians(s.points.at(0).va));
    SetDlgItemText(IDC_AGE_RUN_START, u"検査開始");
    SetDlgItemText(IDCANCEL, u"検査終了");
    GetDlgItem(IDC_AGE_RUN_START)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_AGE_RUN_STOP)->ShowWindow(SW_HIDE);
}

} // namespace olza::ageing
