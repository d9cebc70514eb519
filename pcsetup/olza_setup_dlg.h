#pragma once
// The main window (dialog 102): the background picture, the start button that runs one install
// in the progress window, and Exit. It closes once an install was handed to the device.

#include "pcsetup/install_worker.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/gdi_objects.h"

namespace olza::pcsetup {

class COlzaSetupDlg : public CDialog {
public:
    explicit COlzaSetupDlg(CWnd* parent = nullptr, PackageSource packages = resource_packages());

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    HICON m_hIcon = nullptr;
    CFont m_bold;
    PackageSource m_packages;
    DECLARE_MESSAGE_MAP()
};

} // namespace olza::pcsetup
