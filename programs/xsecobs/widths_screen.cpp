/*
 * Shows the stored widths and switches when the dialog opens, and writes all four back together on
 * OK. A width without a stored number opens as 0.0.
 */
#include "programs/xsecobs/widths_screen.h"

#include "programs/xsecobs/widths.h"
#include "programs/xsecobs/xsecobs_resource.h"

#include "platform/user/controls/button.h"

namespace olza::xsecobs {

WidthsScreen::WidthsScreen(CWnd* parent) : TDialog(IDD_XSEC_WIDTHS, parent) {}

BOOL WidthsScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    const Widths w = ReadWidths();
    CheckDlgButton(IDC_XSEC_WIDTH_SHOW, w.display ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_XSEC_WIDTH_CHECK, w.check ? BST_CHECKED : BST_UNCHECKED);
    LinkEdit(m_left, IDC_XSEC_WIDTH_LEFT, w.left, 0.0, 9999.999, 3, 4);
    LinkEdit(m_right, IDC_XSEC_WIDTH_RIGHT, w.right, 0.0, 9999.999, 3, 4);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void WidthsScreen::OnOK() {
    // Starts from the defaults, so hasLeft and hasRight stay false here; WriteWidths does not look
    // at them and stores both widths either way.
    Widths w;
    w.display = IsDlgButtonChecked(IDC_XSEC_WIDTH_SHOW) == BST_CHECKED;
    w.check = IsDlgButtonChecked(IDC_XSEC_WIDTH_CHECK) == BST_CHECKED;
    const double left = m_left.GetVal(), right = m_right.GetVal();
    w.left = m_left.IsNull() ? 0.0 : left; // an empty width is written as 0.000
    w.right = m_right.IsNull() ? 0.0 : right;
    WriteWidths(w);
    TDialog::OnOK();
}

} // namespace olza::xsecobs
