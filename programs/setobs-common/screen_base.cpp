/*
 * Supplies the base behaviour of the modeless screens: the title at start, control helpers that
 * tolerate an absent control, the empty-field check and the stepping of a point number with its
 * name. Messages go through the virtual Box, so a derived screen can act around them.
 */
#include "programs/setobs-common/screen_base.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/setobs_resource.h"

#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/settings.h"

#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/format.h"
#include "platform/user/beep.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/scrollbar.h"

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

int ProgramScreen::Box(const char16_t* text, const char16_t* caption, unsigned flags) {
    return TMessageBox(text, caption, flags);
}

// The message comes first and the focus is set after it closes, so the cursor ends in the empty
// field. Callers stop their work on false.
bool ProgramScreen::Required(TEdit& edit, const char16_t* message) {
    if (!edit.IsNull())
        return true;
    Box(message, u"入力エラー", MB_ICONHAND);
    edit.SetFocus();
    return false;
}

void ProgramScreen::StepPointFields(UINT code, TEditPno& no, TEditPnm& name) {
    if (code != SB_LINEUP && code != SB_LINEDOWN)
        return;
    // An empty field takes the same value as a number not read, so both leave here and stepping
    // starts only from a real number.
    int n = no.IsNull() ? 999999999 : no.GetPno();
    if (n == 999999999)
        return;
    std::u16string text = name.GetPnm().GetString();
    // StepPointName changes n and text in place; they reach the fields only when it returns 0,
    // otherwise both fields keep what they show.
    if (StepPointName(code == SB_LINEUP ? 1 : -1, &n, &text) == 0)
        no.SetPnonm(n, text.c_str());
}

} // namespace olza::setobs
