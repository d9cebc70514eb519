#include "programs/restorer/recovery_screen.h"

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

void RecoveryScreen::StartTimer(UINT periodMs) {
    SetTimer(kTimer, periodMs, nullptr);
}

void RecoveryScreen::End(int result) {
    m_ended = true;
    if (!m_bulk.finish())
        TMessageBox(u"復旧したデータをディスクに書き込めませんでした。", u"エラー", MB_OK | MB_ICONSTOP);
    EndDialog(result);
}

bool RecoveryScreen::Step() {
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

} // namespace olza::restorer
