#include "programs/setobs-common/screen_base.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/setobs_resource.h"

namespace olza::setobs {

BOOL ProgramScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    SetWindowText(Ctx().title.c_str());
    SetDlgItemText(IDC_TITLE, Ctx().title.c_str());
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void ProgramScreen::Enable(int id, bool on) {
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(on ? TRUE : FALSE);
}

void ProgramScreen::Show(int id, bool on) {
    if (CWnd* w = GetDlgItem(id))
        w->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

} // namespace olza::setobs
