/*
 * Shows the loaded record's title and name and starts the work whose button is pressed. The header
 * is saved through CheckWork before any work opens, so each one finds a numbered record with the
 * name as typed. Observation switches to another screen through CheckProgram; the other works run
 * as modal dialogs on top of the menu.
 */
#include "programs/coordcheck/menu_screen.h"

#include "programs/coordcheck/calc_dialog.h"
#include "programs/coordcheck/check_work.h"
#include "programs/coordcheck/coordcheck_resource.h"
#include "programs/coordcheck/points_dialog.h"
#include "programs/coordcheck/program.h"
#include "programs/coordcheck/result_dialog.h"

#include "common/shell_messages.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::coordcheck {

// OnWork serves the whole id range, so the five work ids must lie between IDC_CHECK_REGISTER and
// IDC_CHECK_STORE.
BEGIN_MESSAGE_MAP(MenuScreen, ModelessScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_BN_CLICKED(IDC_CHECK_BUTTON1, OnEnd)
ON_COMMAND_RANGE(IDC_CHECK_REGISTER, IDC_CHECK_STORE, OnWork)
END_MESSAGE_MAP()

MenuScreen::MenuScreen() : ModelessScreen(IDD_CHECK_MENU) {}

BOOL MenuScreen::OnInitDialog() {
    ModelessScreen::OnInitDialog();
    const CheckWork& w = CheckWork::Get();
    SetText(IDC_CHECK_TITLE, w.header().title);
    LinkEdit(m_name, IDC_CHECK_WORK_NAME, w.header().name.c_str(), 12);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void MenuScreen::OnEnd() {
    CheckProgram::Get().RequestEnd();
}

void MenuScreen::OnWork(UINT id) {
    CheckWork& w = CheckWork::Get();
    CheckWorkHeader h = w.header();
    h.name = m_name.GetVal().GetString();
    // SaveHeader has already reported the refusal; the menu stays open for another try.
    if (w.SaveHeader(h) != 0)
        return;
    switch (id) {
    case IDC_CHECK_REGISTER: {
        PointsDialog dialog(this);
        dialog.DoModal();
        return;
    }
    case IDC_CHECK_OBSERVE:
        CheckProgram::Get().ShowScreen(IDD_CHECK_SETUP);
        return;
    case IDC_CHECK_RESULTS: {
        ResultDialog dialog(this);
        dialog.DoModal();
        return;
    }
    case IDC_CHECK_RECALC:
    case IDC_CHECK_STORE: {
        CalcDialog dialog(id == IDC_CHECK_RECALC ? CalcDialog::kRecalc : CalcDialog::kRegister, this);
        dialog.DoModal();
        return;
    }
    default:
        return;
    }
}

} // namespace olza::coordcheck
