/*
 * Drives a run from window timer ticks. Start arms the timer, OnTimer calls the derived screen's
 * Step until it returns something other than kMore, and then FinishRun and Ended follow in that
 * order. m_ready keeps ticks out during a step or a question, and m_closing marks a screen whose
 * end is already settled. The derived screens supply the run: an export to a file, a send over the
 * serial port or an import from a file.
 */
#include "utilities/filexfer/run_screens.h"

#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/formkit/held_quit.h"
#include "libs/formkit/message_box.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/progress.h"
#include "platform/user/controls/button.h"

namespace olza::filexfer {
namespace {

constexpr UINT_PTR kRunTimer = 1;
constexpr UINT kFileTickMs = 1;
// LineSendRun counts its silence in these ticks: 500 of 20 ms make 10 seconds or a little more. No
// ticks are counted while the cancel question is open.
constexpr UINT kSerialTickMs = 20;

} // namespace

BEGIN_MESSAGE_MAP(RunScreen, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

RunScreen::RunScreen(UINT id, int progressId) : TDialog(id), m_progressId(progressId) {}

int RunScreen::DoModal() {
    const int result = TDialog::DoModal();
    // Close and a confirmed cancel both set m_closing, so only a run whose loop was ended from
    // elsewhere gets here. A failed open never sets m_started and adds no second box.
    if (m_started && !m_closing) {
        const formkit::HeldQuit ending;
        // The box has no owner, because the screen's window is already gone.
        if (const char16_t* said = BrokenOff())
            ::TMessageBox(nullptr, said, u"確認", MB_ICONINFORMATION);
    }
    return result;
}

void RunScreen::Start(UINT milliseconds) {
    SendDlgItemMessage(m_progressId, PBM_SETPOS, 0, 0);
    m_started = true;
    m_ready = true;
    SetTimer(kRunTimer, milliseconds, nullptr);
}

void RunScreen::OnTimer(UINT_PTR id) {
    // A message box runs its own message loop, so timer messages still arrive while a step or the
    // cancel question has one open. Turning them away here keeps Step from being entered a second
    // time.
    if (id != kRunTimer || !m_ready || m_closing)
        return;
    m_ready = false;
    ShownLines shown;
    int percent = 0;
    const StepResult r = Step(&shown, &percent);
    // A step without a point leaves the last one on the screen.
    if (!shown.point.empty()) {
        SetDlgItemText(IDC_RUN_POINT, shown.point.c_str());
        SetDlgItemText(IDC_RUN_WHAT, shown.what.c_str());
    }
    SendDlgItemMessage(m_progressId, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    if (r != StepResult::kMore) {
        // The timer stops first and m_ready stays false, so no tick reaches a finished run while
        // FinishRun works or the end box is open.
        KillTimer(kRunTimer);
        FinishRun();
        Ended(r);
        return;
    }
    m_ready = true;
}

void RunScreen::OnCancel() {
    if (m_closing)
        return;
    // The earlier value is put back later, not simply true: a cancel that comes while a step has a
    // box open must not let ticks into that step.
    const bool was = m_ready;
    m_ready = false;
    if (TMessageBox(u"中止してもよろしいですか？", u"確認", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        Abandon();
        if (EndsOnNextTick()) {
            // The timer is left running and ticks are let in again, since the next one has to
            // bring the run to its end.
            m_ready = was;
            return;
        }
        KillTimer(kRunTimer);
        m_closing = true;
        EndDialog(IDCANCEL);
        return;
    }
    m_ready = was;
}

void RunScreen::Close(const char16_t* text, const char16_t* caption, UINT flags, int result) {
    // Both are set before the box opens, because its message loop still delivers messages: ticks
    // and further cancels then return at once, and DoModal adds no box of its own.
    m_ready = false;
    m_closing = true;
    TMessageBox(text, caption, flags);
    EndDialog(result);
}

void RunScreen::OnDestroy() {
    // Covers a screen destroyed in the middle of a run; after a normal end the timer is already
    // gone and the call does nothing.
    KillTimer(kRunTimer);
    TDialog::OnDestroy();
}

ZhyLineSendDialog::ZhyLineSendDialog(int mode)
    : RunScreen(IDD_ZHY_LINE_SEND, IDC_SEND_PROGRESS), m_mode(mode) {}

BOOL ZhyLineSendDialog::OnInitDialog() {
    RunScreen::OnInitDialog();
    if (m_path.empty()) {
        // The standard format travels by the block protocol's screens.
        if (m_format != kApa && m_format != kSima) {
            EndDialog(IDCANCEL);
            return TRUE;
        }
        if (!m_port.Open(StoredLine(), m_format == kSima)) {
            Close(u"通信開始に失敗しました。", u"通信エラー", MB_ICONSTOP, IDCANCEL);
            return TRUE;
        }
        // Made here rather than in the constructor, because the format and the ranges arrive
        // through setters after construction. m_serial being set is what marks the screen as a
        // serial send from now on.
        m_serial = std::make_unique<LineSendRun>(m_format, m_mode == 1, m_port, m_ranges);
        Start(kSerialTickMs);
        return TRUE;
    }
    m_run = std::make_unique<ExportRun>(m_format, m_mode == 1, m_ranges);
    if (!m_run->Open(m_path)) {
        Close(u"ファイルのオープンに失敗しました。", u"エラー", MB_ICONSTOP, IDCANCEL);
        return TRUE;
    }
    Start(kFileTickMs);
    return TRUE;
}

StepResult ZhyLineSendDialog::Step(ShownLines* shown, int* percent) {
    // Only one of m_serial and m_run is ever made, depending on whether a path was set.
    if (m_serial) {
        const StepResult r = m_serial->Step(shown);
        *percent = m_serial->percent();
        return r;
    }
    const StepResult r = m_run->Step(shown);
    *percent = m_run->percent();
    return r;
}

void ZhyLineSendDialog::Abandon() {
    // Over RS-232C the port closes with the screen.
    if (m_run)
        m_run->Abort();
}

const char16_t* ZhyLineSendDialog::BrokenOff() {
    // Each step sends whole lines: the computer holds the last one whole, and a file gets nothing.
    Abandon();
    m_port.Close();
    return u"座標送信を中断しました。";
}

void ZhyLineSendDialog::Ended(StepResult result) {
    if (m_serial) {
        // The port is closed before the box.
        m_port.Close();
        // kFailed alone does not tell which text fits, so end() chooses it; kBroken, a line that
        // did not go whole, takes the last branch.
        if (result == StepResult::kDone)
            Close(u"座標送信を終了しました。", u"確認", MB_ICONINFORMATION, IDOK);
        else if (m_serial->end() == LineSendEnd::kRefused)
            Close(u"タイムアウトエラーが\n発生しました。\n通信先を確認ください。", u"通信エラー", MB_ICONSTOP,
                  IDCANCEL);
        else if (m_serial->end() == LineSendEnd::kSilent)
            Close(u"返答がありません。", u"通信エラー", MB_ICONSTOP, IDCANCEL);
        else
            Close(u"座標送信を中断しました。", u"確認", MB_ICONINFORMATION, IDCANCEL);
        return;
    }
    if (result == StepResult::kDone)
        Close(u"座標送信を終了しました。", u"確認", MB_ICONINFORMATION, IDOK);
    else // the partial file is gone already
        Close(u"ファイルの書き込みに失敗しました。", u"エラー", MB_ICONSTOP, IDCANCEL);
}

ZhyFileReadDialog::ZhyFileReadDialog(int mode, const std::u16string& path, int format)
    : RunScreen(IDD_ZHY_FILE_READ, IDC_READ_PROGRESS), m_run(std::make_unique<ImportRun>(format, mode == 1)),
      m_path(path) {}

BOOL ZhyFileReadDialog::OnInitDialog() {
    RunScreen::OnInitDialog();
    if (!m_run->Open(m_path)) {
        Close(u"ファイルのオープンに失敗しました。", u"エラー", MB_ICONSTOP, IDCANCEL);
        return TRUE;
    }
    Start(kFileTickMs);
    return TRUE;
}

StepResult ZhyFileReadDialog::Step(ShownLines* shown, int* percent) {
    const StepResult r = m_run->Step(shown);
    *percent = m_run->percent();
    return r;
}

void ZhyFileReadDialog::Ended(StepResult result) {
    // A failed write is tested before an unreadable line and so wins if both are set.
    if (result == StepResult::kDone)
        Close(u"座標受信を終了しました。", u"終了", MB_ICONINFORMATION, IDOK);
    else if (m_run->writeFailed())
        Close(WriteFailedText(u"座標受信").c_str(), u"登録エラー", MB_ICONSTOP, IDCANCEL);
    else if (m_run->unreadableLine() > 0)
        Close(UnreadableLineText(m_run->unreadableLine()).c_str(), u"エラー", MB_ICONSTOP, IDCANCEL);
    else // the store's own box came first
        Close(u"座標の登録に失敗しました。", u"登録エラー", MB_ICONSTOP, IDCANCEL);
}

} // namespace olza::filexfer
