/*
 * Binds the buttons of the first screen to the program's screens and dialogs. The edit box starts
 * from the work record's name, and two handlers read it back: the way to the observation passes
 * the text to FirstSave, the route button stores it in the shared work object. Leaving goes
 * through Program, either by requesting the end or by showing the station screen, while the other
 * buttons run a modal dialog and return here.
 */
#include "programs/planeobs/work_select_screen.h"

#include "programs/planeobs/conditions_dialog.h"
#include "programs/planeobs/field_book_dialogs.h"
#include "programs/planeobs/figure_dialogs.h"
#include "programs/planeobs/planeobs_resource.h"
#include "programs/planeobs/program.h"
#include "programs/planeobs/route_dialogs.h"
#include "programs/planeobs/set_end_dialog.h"

#include "platform/mfc/message_map_macros.h"

namespace olza::planeobs {

BEGIN_MESSAGE_MAP(WorkSelectScreen, ProgramScreen)
ON_BN_CLICKED(IDC_BUTTON0, OnEnd)
ON_BN_CLICKED(IDC_TO_OBSERVATION, OnToObservation)
ON_BN_CLICKED(IDC_CONDITIONS, OnConditions)
ON_BN_CLICKED(IDC_SET_END, OnSetEnd)
ON_BN_CLICKED(IDC_FIELD_BOOK, OnFieldBook)
ON_BN_CLICKED(IDC_ROUTE, OnRoute)
ON_BN_CLICKED(IDC_OVERALL_FIGURE, OnOverallFigure)
END_MESSAGE_MAP()

WorkSelectScreen::WorkSelectScreen() : ProgramScreen(IDD_WORK_SELECT) {}

BOOL WorkSelectScreen::OnInitDialog() {
    ProgramScreen::OnInitDialog();
    // The base class call comes first so that the dialog's controls exist before the edit box is
    // linked.
    LinkEdit(m_name, IDC_WORK_NAME, Program::Get().work.name.c_str(), 12);
    return TRUE;
}

void WorkSelectScreen::OnEnd() {
    Program::Get().RequestEnd();
}

void WorkSelectScreen::OnToObservation() {
    Program& p = Program::Get();
    CString text = m_name.GetVal();
    // A failed first save ends the program: no station screen on a work record that is not there.
    if (p.work.FirstSave(std::u16string(text.GetString())) != 0) {
        // The early return keeps the station screen from being shown after the end has been
        // requested.
        p.RequestEnd();
        return;
    }
    p.ShowScreen(IDD_STATION);
}

void WorkSelectScreen::OnConditions() {
    ObsConditionsDialog dialog(Program::Get().work);
    dialog.DoModal();
}

void WorkSelectScreen::OnSetEnd() {
    SetEndDialog dialog;
    dialog.DoModal();
}

void WorkSelectScreen::OnRoute() {
    // The name goes with the route record, which creates the work record when there is none.
    Program& p = Program::Get();
    // Set before the dialog is built, so that a route saved inside it finds the current text.
    p.work.name = m_name.GetVal().GetString();
    RouteInfoDialog dialog(p.work);
    dialog.DoModal();
}

void WorkSelectScreen::OnOverallFigure() {
    OverallFigureDialog dialog(Program::Get().work);
    dialog.DoModal();
}

} // namespace olza::planeobs

namespace olza::planeobs {

void WorkSelectScreen::OnFieldBook() {
    CalcStationDialog dialog(Program::Get().work);
    dialog.DoModal();
}

} // namespace olza::planeobs
