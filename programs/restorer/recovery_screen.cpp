/*
 * Drives a recovery one step per timer tick and brings it to its end. Step runs the derived
 * screen's RunStep and turns its state into a result; End settles the last work record, flushes
 * the writes and closes the dialog, and a failure of either turns the result into IDCANCEL.
 */
#include "programs/restorer/recovery_screen.h"

#include "libs/formkit/message_box.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::restorer {
namespace {

constexpr UINT_PTR kTimer = 1;

} // namespace

BEGIN_MESSAGE_MAP(RecoveryScreen, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

RecoveryScreen::RecoveryScreen(UINT templateId, CWnd* parent)
    : TDialog(templateId, parent), m_run([this](int part, const std::u16string& name) {
          return ::TMessageBox(GetSafeHwnd(), CopyQuestion(part, name).c_str(), u"確認",
                               MB_YESNO | MB_ICONQUESTION) == IDYES;
      }) {}

void RecoveryScreen::StartTimer(UINT periodMs) {
    SetTimer(kTimer, periodMs, nullptr);
}

void RecoveryScreen::End(int result) {
    // Set before anything else, because the boxes below run a message loop that can deliver
    // further ticks.
    m_ended = true;
    // The last work record listed (or left) before the run's writes are flushed.
    if (!m_run.End(result == IDOK))
        result = IDCANCEL;
    // A run whose data did not reach the disk has stopped, whatever it had done.
    if (!m_bulk.finish()) {
        TMessageBox(u"復旧したデータをディスクに書き込めませんでした。", u"エラー", MB_OK | MB_ICONSTOP);
        result = IDCANCEL;
    }
    EndDialog(result);
}

bool RecoveryScreen::Step() {
    // A box opened during RunStep lets ticks in while the outer step is still at work; they must
    // not start a second one. The return value still tells whether the screen goes on.
    if (m_ended || m_busy)
        return !m_ended;
    m_busy = true;
    const RecoveryState state = RunStep();
    if (state != RecoveryState::running)
        End(state == RecoveryState::finished ? IDOK : IDCANCEL);
    m_busy = false;
    return !m_ended;
}

void RecoveryScreen::OnTimer(UINT_PTR id) {
    if (id == kTimer)
        Step();
}

void RecoveryScreen::OnCancel() {
    End(IDCANCEL);
}

void RecoveryScreen::OnDestroy() {
    TDialog::OnDestroy();
    KillTimer(kTimer);
    Closing();
}

std::u16string CopyQuestion(int part, const std::u16string& name) {
    return u"作業データ " + NumberText(part) + u"「" + name +
           u"」と\n同じデータが既にあります。\nもう一度作成しますか？\n（いいえ：作成しません）";
}

} // namespace olza::restorer
