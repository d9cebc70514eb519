/*
 * Runs the install worker on a second thread and lets its reports drive the dialog. WindowReports
 * turns each report into a SendMessage, so the worker stands still until OnStage, OnError or
 * OnProgress has run on the window's thread. Cancel goes the other way, through an event the
 * worker polls. OnCancel, OnDestroy and the destructor all join the worker in wait_for_worker,
 * which must keep answering sent messages, or each thread would wait for the other.
 */
#include "pcsetup/inst_cab_dlg.h"

#include "pcsetup/install_errors.h"
#include "pcsetup/resource.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/core/handles.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/wait.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/queue.h"

namespace olza::pcsetup {

namespace {

// The worker's side: every report is a message sent to the window and handled on its thread.
class WindowReports : public InstallReports {
public:
    explicit WindowReports(HWND window) : window_(window) {}
    void stage(int stage) override { SendMessage(window_, WM_INST_STAGE, static_cast<WPARAM>(stage), 0); }
    bool error(int code, const std::string& installed) override {
        // The pointer stays valid across threads because SendMessage returns only once OnError is
        // done with the string.
        return SendMessage(window_, WM_INST_ERROR, static_cast<WPARAM>(code),
                           reinterpret_cast<LPARAM>(installed.c_str())) == 1;
    }
    void progress(int percent, bool last) override {
        SendMessage(window_, WM_INST_PROGRESS, static_cast<WPARAM>(percent), last ? 1 : 0);
    }

private:
    HWND window_;
};

struct WorkerStart {
    HWND window;
    HANDLE cancel;
    PackageSource packages;
};

} // namespace

BEGIN_MESSAGE_MAP(InstCabDlg, CDialog)
ON_MESSAGE(WM_INST_STAGE, OnStage)
ON_MESSAGE(WM_INST_ERROR, OnError)
ON_MESSAGE(WM_INST_PROGRESS, OnProgress)
ON_WM_DESTROY()
END_MESSAGE_MAP()

InstCabDlg::InstCabDlg(CWnd* parent, PackageSource packages)
    : CDialog(IDD_INSTCAB, parent), m_packages(std::move(packages)) {}

InstCabDlg::~InstCabDlg() {
    // The thread uses m_packages and m_cancel, so it must be over before the members go; after
    // OnDestroy this finds null handles and does nothing.
    wait_for_worker();
}

BOOL InstCabDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_progress.SubclassDlgItem(IDC_INST_PROGRESS, this);
    m_progress.SetRange(0, 100);
    // Auto-reset: the poll that sees the cancel also clears it. Created before the thread, which
    // reads m_cancel as it starts.
    m_cancel = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    m_thread = CreateThread(nullptr, 0, &InstCabDlg::worker_main, this, 0, nullptr);
    return TRUE;
}

DWORD InstCabDlg::worker_main(void* self) {
    auto* dlg = static_cast<InstCabDlg*>(self);
    WindowReports reports(dlg->GetSafeHwnd());
    run_install(reports, dlg->m_cancel, dlg->m_packages);
    return 0;
}

LRESULT InstCabDlg::OnStage(WPARAM wParam, LPARAM) {
    switch (wParam) {
    case 0:
        SetDlgItemText(IDC_INST_STAGE, u"モバイル デバイスからアプリケーションのデータを取得しています...");
        SetWindowText(u"デバイスのデータを取得中");
        break;
    case 1:
        SetDlgItemText(IDC_INST_STAGE, u"アプリケーションをインストールしています...");
        SetWindowText(u"デバイスにデータを転送中");
        break;
    case 2:
        MessageBox(u"インストールの完了に必要な追加手順がないか、モバイル デバイスの画面を確認してください。",
                   u"データ転送が完了しました", MB_ICONINFORMATION);
        end(1);
        break;
    }
    return 0;
}

LRESULT InstCabDlg::OnError(WPARAM wParam, LPARAM lParam) {
    int code = static_cast<int>(wParam);
    const char* installed = lParam ? reinterpret_cast<const char*>(lParam) : "";
    auto box = error_box(code, installed);
    // A code without a box still ends the dialog as an error, silently.
    if (!box) {
        end(2);
        return 0;
    }
    int answer = MessageBox(box->text.c_str(), box->caption.c_str(), box->type);
    // Only this answer lets the worker go on: the window stays open, and WindowReports::error
    // turns the 1 into true.
    if (code == kErrNewer && answer == IDYES)
        return 1;
    end(2);
    return 0;
}

LRESULT InstCabDlg::OnProgress(WPARAM wParam, LPARAM lParam) {
    int percent = static_cast<int>(wParam);
    m_progress.SetPos(percent);
    char16_t title[64];
    swprintf(title, 64, u"デバイスにデータを転送中 (%d%%)", percent);
    SetWindowText(title);
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->EnableWindow(lParam == 0);
    return 0;
}

void InstCabDlg::OnCancel() {
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (m_cancel)
        SetEvent(m_cancel);
    // A report served during this wait may call end itself, for example stage 2 with result 1;
    // m_ended then keeps IDCANCEL from replacing it.
    wait_for_worker();
    SetCursor(previous);
    // A cancel that came after the last byte did not stop the run: its own end stands.
    if (!m_ended)
        end(IDCANCEL);
}

void InstCabDlg::end(int result) {
    m_ended = true;
    EndDialog(result);
}

void InstCabDlg::OnDestroy() {
    // Waits while the window still exists, so that a report being sent has a receiver.
    wait_for_worker();
    CDialog::OnDestroy();
}

void InstCabDlg::wait_for_worker() {
    if (m_thread) {
        // Served here: a report the worker is sending right now, which it needs answered to end.
        while (MsgWaitForMultipleObjects(1, &m_thread, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
            MSG msg;
            // Nothing is taken from the queue: the call itself makes the system deliver waiting
            // sent messages to their handlers.
            PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        }
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    if (m_cancel) {
        CloseHandle(m_cancel);
        m_cancel = nullptr;
    }
}

} // namespace olza::pcsetup
