/*
 * Provides the opening step, control switching and list filling that the screens share; a derived
 * screen calls the base OnInitDialog first, then sets up its own controls.
 */
#include "programs/handover/screen_base.h"

#include "programs/handover/handover_resource.h"
#include "programs/handover/output_items.h"
#include "programs/handover/program.h"

#include "platform/user/controls/listbox.h"

namespace olza::handover {

BOOL ProgramScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    SetDlgItemText(IDC_TITLE, Program::Get().title.c_str());
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void ProgramScreen::Enable(int id, bool on) {
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(on ? TRUE : FALSE);
}

void FillFormList(CWnd* list, const std::vector<int>& form) {
    if (list == nullptr)
        return;
    // Emptied first, so that filling the same list again does not double its entries.
    list->SendMessage(LB_RESETCONTENT);
    for (int code : form)
        list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemLabel(code)));
}

} // namespace olza::handover
