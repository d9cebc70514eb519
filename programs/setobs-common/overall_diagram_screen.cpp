/*
 * Shows the overall diagram in a result window created inside the dialog. Setup makes and links
 * that window, gives it the legend titles and starts a short timer; the timer then builds the
 * figure and draws it. Destruction removes the window before the dialog goes.
 */
#include "programs/setobs-common/overall_diagram_screen.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/overall_diagram.h"
#include "programs/setobs-common/result_window_figure.h"
#include "programs/setobs-common/setobs_resource.h"

#include "libs/formkit/list_handlers.h"
#include "outside/resultwin/resultwin.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::setobs {

namespace {

constexpr UINT_PTR kDrawTimer = 1;
constexpr UINT kDrawDelayMs = 60;

} // namespace

BEGIN_MESSAGE_MAP(OverallDiagramScreen, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

OverallDiagramScreen::OverallDiagramScreen() : TDialog(Ctx().control() ? IDD_DIAGRAM : IDD_SPUR_DIAGRAM) {}

BOOL OverallDiagramScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOW);
    KakWin_Crt();
    KakWin_Lnk(GetSafeHwnd(), Ctx().control() ? IDC_DIAGRAM_AREA : IDC_SPUR_DIAGRAM_AREA, 0, 1024);
    KakWin_Dsp(1);
    for (int figureClass : {kFigureStation, kFigureBacksight, kFigureSighted})
        KakWin_PntHanTtl(figureClass, DiagramTitle(figureClass));
    // The screen is up before the drawing starts.
    SetTimer(kDrawTimer, kDrawDelayMs, nullptr);
    return TRUE;
}

void OverallDiagramScreen::OnTimer(UINT_PTR id) {
    if (id != kDrawTimer)
        return;
    // A window timer repeats until it is killed, so it is stopped first and the figure is built
    // only once.
    KillTimer(kDrawTimer);
    {
        formkit::ReportsHeld held;
        ResultWindowFigure figure;
        BuildOverallDiagram(figure);
        KakWin_Drw(0);
    }
    SetFocus();
}

void OverallDiagramScreen::OnDestroy() {
    // The screen may close before the 60 ms are over, so the timer is stopped before the result
    // window is deleted.
    KillTimer(kDrawTimer);
    KakWin_Del();
    TDialog::OnDestroy();
}

} // namespace olza::setobs
