/*
 * Carries the choice of calculation between two radio buttons and the plug-in's mode. Opening
 * checks the button of the current mode; OK writes the choice back, hides the window and posts
 * event 1, while cancelling just posts a close and leaves the mode alone.
 */
#include "plugins/Plot/calc_kind_dialog.h"

#include "plugins/Plot/plot_resource.h"
#include "plugins/Plot/plugin_state.h"

#include "platform/user/controls/button.h"
#include "platform/user/styles.h"

namespace olza::plot {

CalcKindDialog::CalcKindDialog(CWnd* owner) : TDialog(IDD_PLOT_CALC_KIND, owner) {}

BOOL CalcKindDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    return TRUE;
}

void CalcKindDialog::Open() {
    // Adding 1 works only while IDC_PLOT_TWO_CIRCLE directly follows IDC_PLOT_FOUR_POINT.
    CheckRadioButton(IDC_PLOT_FOUR_POINT, IDC_PLOT_TWO_CIRCLE,
                     IDC_PLOT_FOUR_POINT + (plugin().mode == kTwoCircle ? 1 : 0));
    ShowWindow(SW_SHOW);
    SetFocus();
}

void CalcKindDialog::OnOK() {
    plugin().mode = IsDlgButtonChecked(IDC_PLOT_TWO_CIRCLE) == BST_CHECKED ? kTwoCircle : kFourPoint;
    ShowWindow(SW_HIDE);
    post_event(1);
}

void CalcKindDialog::OnCancel() {
    post_close();
}

} // namespace olza::plot
