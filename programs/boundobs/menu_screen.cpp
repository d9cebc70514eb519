/*
 * Shows how many sides are stored and leads on to observing, finding or viewing them. A method
 * button and a successful search both set the position in the shared BoundWork and then open the
 * side screen, which is how that screen learns what to show. Search and figure run as modal
 * dialogs over the menu, while the other buttons leave it through BoundProgram.
 */
#include "programs/boundobs/menu_screen.h"

#include "programs/boundobs/boundobs_resource.h"
#include "programs/boundobs/figure_dialog.h"
#include "programs/boundobs/program.h"
#include "programs/boundobs/search_dialog.h"

#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::boundobs {

BEGIN_MESSAGE_MAP(BoundMenuDialog, BoundScreen)
ON_BN_CLICKED(IDC_BOUND_METHOD_TWO_SIDES, OnTwoSides)
ON_BN_CLICKED(IDC_BOUND_METHOD_DIRECT, OnDirect)
ON_BN_CLICKED(IDC_BOUND_METHOD_ECCENTRIC, OnEccentric)
ON_BN_CLICKED(IDC_BOUND_METHOD_TAPE, OnTape)
ON_BN_CLICKED(IDC_BOUND_MENU_SEARCH, OnSearch)
ON_BN_CLICKED(IDC_BOUND_MENU_FIGURE, OnFigure)
ON_BN_CLICKED(IDC_BOUND_MENU_BACK, OnBack)
ON_BN_CLICKED(IDC_BOUND_END, OnEnd)
END_MESSAGE_MAP()

BoundMenuDialog::BoundMenuDialog(BoundWork& work) : BoundScreen(IDD_BOUND_MENU), m_work(work) {}

BOOL BoundMenuDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetDlgItemText(IDC_BOUND_TITLE, m_work.title().c_str());
    SetDlgItemText(IDC_BOUND_MENU_COUNT, format(u"%d", m_work.count()).c_str());
    // Over the work area down to the status bar, hiding the program menu behind it.
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// Positions count from 0, so with 5 stored sides count() asks for position 5, the place of a
// sixth. Method and position are set first, because ShowScreen builds the side screen from the
// work.
void BoundMenuDialog::Observe(int methodIndex) {
    m_work.methodIndex = methodIndex;
    m_work.SetSidePosition(m_work.count());
    BoundProgram::Get().ShowScreen(IDD_BOUND_SIDE);
}

void BoundMenuDialog::OnSearch() {
    // The search writes to this copy, so leaving it without a choice keeps the work's position.
    int index = m_work.position;
    SideSearchDialog search(m_work, &index);
    if (search.DoModal() != 1)
        return;
    m_work.SetSidePosition(index);
    BoundProgram::Get().ShowScreen(IDD_BOUND_SIDE);
}

void BoundMenuDialog::OnFigure() {
    SideFigureDialog figure(m_work);
    figure.DoModal();
}

void BoundMenuDialog::OnBack() {
    BoundProgram::Get().ShowScreen(IDD_BOUND_CONDITIONS);
}

void BoundMenuDialog::OnEnd() {
    BoundProgram::Get().RequestEnd();
}

} // namespace olza::boundobs
