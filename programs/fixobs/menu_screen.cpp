/*
 * Turns the buttons of the work menu into a mode and a first screen. Choosing a mode clears the
 * selected data, stores the mode in the shared state and ends in FixSwitchScreen, which destroys
 * this menu's window while its handler is still running. The conditions dialog runs modally
 * instead, and the menu stays open behind it.
 */
#include "programs/fixobs/menu_screen.h"

#include "programs/fixobs/conditions_dialog.h"
#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program.h"
#include "programs/fixobs/work_record.h"

#include "platform/mfc/message_map_macros.h"

namespace olza::fixobs {

BEGIN_MESSAGE_MAP(MenuScreen, TDialog)
ON_COMMAND_RANGE(IDC_FIX_MODE0, IDC_FIX_MODE5, OnMode)
ON_BN_CLICKED(IDC_FIX_BUTTON0, OnEnd)
ON_BN_CLICKED(IDC_FIX_BUTTON2, OnConditions)
END_MESSAGE_MAP()

MenuScreen::MenuScreen() : TDialog(IDD_FIX_MENU) {}

BOOL MenuScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    SetDlgItemText(IDC_FIX_TITLE, State().programTitle.c_str());
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void MenuScreen::OnMode(UINT id) {
    FixState& s = State();
    s.selectedData = 0;
    // The button ids 1007 to 1012 give modes 0 to 5: id 1009 is mode 2 and picks the third entry
    // of kFirstScreen, IDD_FIX_SELECT.
    const int mode = static_cast<int>(id) - IDC_FIX_MODE0;
    FixSetMode(s, mode);
    // Modes 0 to 2 start a new work record; the others work on the data chosen next.
    if (mode <= 2)
        FixLoadWork(s, 0);
    static constexpr int kFirstScreen[] = {IDD_FIX_STATION, IDD_FIX_REGISTER, IDD_FIX_SELECT,
                                           IDD_FIX_SELECT,  IDD_FIX_SELECT,   IDD_FIX_SELECT};
    FixSwitchScreen(kFirstScreen[mode]);
}

void MenuScreen::OnEnd() {
    State().selectedData = 0;
    FixPostEnd();
}

void MenuScreen::OnConditions() {
    State().selectedData = 0;
    ConditionsDialog conditions;
    conditions.DoModal();
}

} // namespace olza::fixobs
