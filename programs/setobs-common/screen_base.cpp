#include "programs/setobs-common/screen_base.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/setobs_resource.h"

#include "libs/tslink/tslink.h"

namespace olza::setobs {

bool Connected() {
    return TSLINKGetStatus(0) != 0;
}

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

void ProgramScreen::SetCaption(int id, const char16_t* text) {
    if (CWnd* w = GetDlgItem(id))
        w->SetWindowText(text);
}

} // namespace olza::setobs
