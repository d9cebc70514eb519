#include "pcsetup/olza_setup_dlg.h"

#include "pcsetup/inst_cab_dlg.h"
#include "pcsetup/resource.h"
#include "platform/core/constants.h"
#include "platform/gdi/objects.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/module_state.h"
#include "platform/user/controls/icon.h"

namespace olza::pcsetup {

BEGIN_MESSAGE_MAP(COlzaSetupDlg, CDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

COlzaSetupDlg::COlzaSetupDlg(CWnd* parent, PackageSource packages)
    : CDialog(IDD_OLZASETUP_DIALOG, parent), m_packages(std::move(packages)) {}

BOOL COlzaSetupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_hIcon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    SetWindowText(u"olza+ for QRV");
    // Every control in a bold copy of the window's font.
    LOGFONT font{};
    if (CFont* own = GetFont())
        own->GetObject(sizeof font, &font);
    font.lfWeight = 700;
    m_bold.CreateFontIndirect(&font);
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetNextWindow())
        child->SetFont(&m_bold);
    return TRUE;
}

HBRUSH COlzaSetupDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // Labels and the group box stand on the picture's white panel. Drawn over no brush they
    // would show what the screen held before rather than the picture, so they get the panel's
    // white, with their text drawn transparently.
    if (nCtlColor == CTLCOLOR_STATIC) {
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void COlzaSetupDlg::OnOK() {
    InstCabDlg progress(this, m_packages);
    if (progress.DoModal() == 1)
        EndDialog(IDOK); // handed to the device: the program ends
}

} // namespace olza::pcsetup
