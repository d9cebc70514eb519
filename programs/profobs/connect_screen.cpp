/*
 * Drives the connection batch from a window timer, one Step per tick, so the dialog can handle
 * input between steps. A finished, failed or cancelled batch ends through Finish, which stops the
 * timer before it destroys the batch and closes the dialog.
 */
#include "programs/profobs/connect_screen.h"

#include "programs/profobs/context.h"
#include "programs/profobs/profobs_resource.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::profobs {

namespace {
constexpr UINT_PTR kStepTimer = 1;
constexpr UINT kStepMs = 30;
} // namespace

BEGIN_MESSAGE_MAP(ConnectDialog, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

ConnectDialog::ConnectDialog() : TDialog(IDD_PROF_CONNECTING) {}

ConnectDialog::~ConnectDialog() = default;

BOOL ConnectDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetDlgItemText(IDC_PROF_CONNECT_NAME, Context().profileName.c_str());
    m_busy = false;
    SetTimer(kStepTimer, kStepMs, nullptr);
    m_batch = std::make_unique<ProfConnectBatch>(Context());
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void ConnectDialog::OnTimer(UINT_PTR id) {
    // A message box shown during Step runs its own message loop, which can deliver another tick;
    // m_busy drops that tick so Step is not entered twice.
    if (id != kStepTimer || m_busy || !m_batch)
        return;
    m_busy = true;
    const ProfConnectBatch::State state = m_batch->Step();
    m_busy = false;
    if (state == ProfConnectBatch::State::Done)
        Finish(IDOK);
    else if (state == ProfConnectBatch::State::Failed)
        Finish(IDCANCEL);
}

void ConnectDialog::OnCancel() {
    // Stop must come before Finish, because Finish destroys the batch.
    if (m_batch)
        m_batch->Stop();
    Finish(IDCANCEL);
}

void ConnectDialog::Finish(int result) {
    KillTimer(kStepTimer);
    m_batch.reset(); // releases the service
    EndDialog(result);
}

void ConnectDialog::OnDestroy() {
    // After Finish the batch pointer is already empty and the reset does nothing; otherwise the
    // batch is released here.
    KillTimer(kStepTimer);
    m_batch.reset();
    TDialog::OnDestroy();
}

} // namespace olza::profobs
