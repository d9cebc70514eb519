/*
 * Gives the program's screens their common title and control helpers, and reports the instrument
 * link.
 */
#include "programs/planeobs/screen_base.h"

#include "programs/planeobs/planeobs_resource.h"
#include "programs/planeobs/program.h"

#include "libs/tslink/tslink.h"

namespace olza::planeobs {

bool Connected() {
    // Only the low 16 bits of the status decide.
    return (TSLINKGetStatus(0) & 0xFFFF) != 0;
}

BOOL ProgramScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    SetDlgItemText(IDC_TITLE, Program::Get().title.c_str());
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void ProgramScreen::SetCaption(int id, const char16_t* text) {
    SetDlgItemText(id, text);
}

void ProgramScreen::Enable(int id, bool on) {
    // An id with no control on this screen is passed over.
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(on ? TRUE : FALSE);
}

} // namespace olza::planeobs
