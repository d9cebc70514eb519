#pragma once
// The progress window of one install run (dialog 130): starts the install worker on a thread of
// its own once it is set up, shows its stages, errors and progress, and ends with 1 (the package
// was handed to the device), 2 (an error) or IDCANCEL. It never ends the worker by force: it
// waits for it, serving the worker's reports meanwhile, so a cancel that lands during a report
// stalls neither thread.

#include "pcsetup/install_worker.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/progress_ctrl.h"

#define WM_INST_STAGE (WM_USER + 100)
#define WM_INST_ERROR (WM_USER + 101)
#define WM_INST_PROGRESS (WM_USER + 102)

namespace olza::pcsetup {

class InstCabDlg : public CDialog {
public:
    // packages: where the worker finds the package resources (the program's own by default).
    explicit InstCabDlg(CWnd* parent = nullptr, PackageSource packages = resource_packages());
    ~InstCabDlg() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;

private:
    LRESULT OnStage(WPARAM wParam, LPARAM lParam);
    LRESULT OnError(WPARAM wParam, LPARAM lParam);
    LRESULT OnProgress(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    // Waits for the worker's end, serving what it sends, and closes both handles.
    void wait_for_worker();
    void end(int result);
    static DWORD worker_main(void* self);

    CProgressCtrl m_progress;
    HANDLE m_thread = nullptr;
    HANDLE m_cancel = nullptr;
    bool m_ended = false;
    PackageSource m_packages;
    DECLARE_MESSAGE_MAP()
};

} // namespace olza::pcsetup
