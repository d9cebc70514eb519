/*
 * Drives the block protocol's send and receive from a timer. OnInitDialog opens the port and
 * starts the ticks, each Step passes one tick to the run object, and Ended turns the final result
 * into a closing box. ReceiveScreen owns the port, the state line and the end boxes, and asks its
 * subclass for the tick itself and the reasons for a failure.
 */
#include "utilities/filexfer/serial_screens.h"

#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/xfer_settings.h"

#include "platform/core/constants.h"

namespace olza::filexfer {
namespace {

constexpr UINT kSendTickMs = 20;
constexpr UINT kReceiveTickMs = 1;

} // namespace

ReceiveScreen::ReceiveScreen(UINT id, int stateId) : RunScreen(id, stateId), m_stateId(stateId) {}

void ReceiveScreen::Begin(bool opened, UINT milliseconds) {
    if (!opened) {
        Close(u"通信開始に失敗しました。", u"通信エラー", MB_ICONSTOP, IDCANCEL);
        return;
    }
    Start(milliseconds);
}

StepResult ReceiveScreen::Step(ShownLines*, int* percent) {
    // The run writes into a copy, so comparing it with m_state tells whether the control needs new
    // text.
    std::u16string state = m_state;
    const StepResult r = StepRun(&state);
    if (state != m_state) {
        m_state = state;
        SetDlgItemText(m_stateId, m_state.c_str());
    }
    *percent = 0;
    return r;
}

void ReceiveScreen::Ended(StepResult result) {
    m_port.Close();
    // The first reason that holds wins: a run that fell silent and also failed to write shows the
    // silence box.
    if (result != StepResult::kDone && RunSilent()) {
        Close(kPeerSilentText, kPeerSilentCaption, MB_ICONSTOP, IDCANCEL);
        return;
    }
    if (result != StepResult::kDone && WriteFailed()) {
        Close(WriteFailedText(u"座標受信").c_str(), u"登録エラー", MB_ICONSTOP, IDCANCEL);
        return;
    }
    // The initializer runs before the test, so UnreadableText() is called after kDone too and must
    // cope with that.
    if (const std::u16string text = UnreadableText(); result != StepResult::kDone && !text.empty()) {
        Close(text.c_str(), u"エラー", MB_ICONSTOP, IDCANCEL);
        return;
    }
    Close(result == StepResult::kDone ? u"座標受信を終了しました。" : u"座標受信を中断しました。", u"確認",
          MB_ICONINFORMATION, result == StepResult::kDone ? IDOK : IDCANCEL);
}

ZhyBlockSendDialog::ZhyBlockSendDialog(int mode, Ranges ranges)
    : RunScreen(IDD_ZHY_BLOCK_SEND, IDC_SEND_PROGRESS), m_mode(mode), m_ranges(std::move(ranges)) {}

BOOL ZhyBlockSendDialog::OnInitDialog() {
    RunScreen::OnInitDialog();
    // After a failed open m_run stays null, which is why Abandon() and Ended() test it.
    if (!m_port.Open(kBlockLine)) {
        Close(u"通信開始に失敗しました。", u"通信エラー", MB_ICONSTOP, IDCANCEL);
        return TRUE;
    }
    // Mode 1 makes a 3D run, any other value a 2D one.
    m_run = std::make_unique<BlockSendRun>(m_mode == 1, m_port, m_ranges);
    Start(kSendTickMs);
    return TRUE;
}

StepResult ZhyBlockSendDialog::Step(ShownLines* shown, int* percent) {
    const StepResult r = m_run->Step(shown);
    *percent = m_run->percent();
    return r;
}

void ZhyBlockSendDialog::Abandon() {
    if (m_run)
        m_run->Cancel();
}

// The box text is returned at once, but the run itself ends on the following Step().
const char16_t* ZhyBlockSendDialog::BrokenOff() {
    Abandon();
    return u"座標送信を中断しました。";
}

void ZhyBlockSendDialog::Ended(StepResult result) {
    if (result != StepResult::kDone && m_run && m_run->silent()) {
        Close(kPeerSilentText, kPeerSilentCaption, MB_ICONSTOP, IDCANCEL);
        return;
    }
    Close(result == StepResult::kDone ? u"座標送信を終了しました。" : u"座標送信を中断しました。", u"確認",
          MB_ICONINFORMATION, result == StepResult::kDone ? IDOK : IDCANCEL);
}

ZhyBlockReceiveDialog::ZhyBlockReceiveDialog(int mode)
    : ReceiveScreen(IDD_ZHY_BLOCK_RECEIVE, IDC_RECV_STATE), m_mode(mode) {}

BOOL ZhyBlockReceiveDialog::OnInitDialog() {
    RunScreen::OnInitDialog();
    // Built before the open is tried, so m_run exists before the first tick and StepRun() needs no
    // null check.
    m_run = std::make_unique<BlockReceiveRun>(m_mode == 1, m_port);
    Begin(m_port.Open(kBlockLine), kReceiveTickMs);
    return TRUE;
}

StepResult ZhyBlockReceiveDialog::StepRun(std::u16string* state) {
    return m_run->Step(state);
}

std::u16string ZhyBlockReceiveDialog::UnreadableText() const {
    return m_run && m_run->unreadablePoint() > 0 ? UnreadablePointText(m_run->unreadablePoint())
                                                 : std::u16string();
}

} // namespace olza::filexfer
