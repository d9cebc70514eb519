/*
 * Runs the connection batch from a timer, one step a tick, so the dialog can handle 中止 between
 * steps. OnTimer ends the dialog when the batch leaves Running; OnCancel stops the batch first and
 * then ends it. Both go through Finish, which stops the timer.
 */
#include "programs/xsecobs/connect_screen.h"

#include "programs/xsecobs/xsecobs_resource.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::xsecobs {

namespace {
constexpr UINT_PTR kStepTimer = 1;
constexpr UINT kStepMs = 30;
} // namespace

BEGIN_MESSAGE_MAP(ConnectScreen, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

ConnectScreen::ConnectScreen(int workRecord, ConnPointWriter& writer, double added, std::u16string name,
                             CWnd* parent)
    : TDialog(IDD_XSEC_CONNECTING, parent), m_batch(workRecord, writer), m_added(added), m_name(std::move(name)) {}

BOOL ConnectScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    SetDlgItemText(IDC_XSEC_CONNECT_ADDED, format(u"%.4f", m_added).c_str());
    SetDlgItemText(IDC_XSEC_CONNECT_NAME, m_name.c_str());
    SetTimer(kStepTimer, kStepMs, nullptr);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void ConnectScreen::OnTimer(UINT_PTR id) {
    // A step can show a store message box, whose message loop lets the timer fire again; m_busy
    // keeps that tick from entering Step a second time.
    if (id != kStepTimer || m_busy)
        return;
    m_busy = true;
    const ConnectBatch::State state = m_batch.Step();
    m_busy = false;
    if (state == ConnectBatch::State::Done)
        Finish(1);
    else if (state == ConnectBatch::State::NotDone)
        Finish(2); // the stored list as the batch left it: never new points before old ones
}

void ConnectScreen::OnCancel() {
    // Stop comes first because it deletes the points written so far while the batch is still
    // running.
    m_batch.Stop();
    Finish(2);
}

void ConnectScreen::Finish(int result) {
    KillTimer(kStepTimer);
    EndDialog(result);
}

void ConnectScreen::OnDestroy() {
    // Covers a window destroyed without passing through Finish; after Finish the timer is already
    // gone.
    KillTimer(kStepTimer);
    TDialog::OnDestroy();
}

} // namespace olza::xsecobs
