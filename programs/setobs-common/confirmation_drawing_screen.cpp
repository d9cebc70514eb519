/*
 * Runs the drawing window, which is filled step by step from a timer so that the interface stays
 * responsive. OnInitDialog prepares the drawing area and enters the station, then OnTimer enters
 * the table entries and finally draws. Display, Add and Remove act on the same figure afterwards.
 */
#include "programs/setobs-common/confirmation_drawing_screen.h"

#include "programs/setobs-common/confirmation_drawing.h"
#include "programs/setobs-common/context.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/result_window_figure.h"
#include "programs/setobs-common/setobs_resource.h"

#include "outside/resultwin/resultwin.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::setobs {

namespace {

constexpr UINT_PTR kDrawTimer = 1;
constexpr UINT kDrawMs = 5;

} // namespace

BEGIN_MESSAGE_MAP(ConfirmationDrawingScreen, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

ConfirmationDrawingScreen::ConfirmationDrawingScreen() : TDialog(IDD_SPUR_DRAWING) {}

// Create makes a modeless window and runs OnInitDialog before it returns, so the timer is already
// set when the window is hidden.
bool ConfirmationDrawingScreen::Open(CWnd* owner) {
    if (!Create(IDD_SPUR_DRAWING, owner))
        return false;
    ShowWindow(SW_HIDE);
    return true;
}

BOOL ConfirmationDrawingScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    KakWin_Crt();
    KakWin_Lnk(GetSafeHwnd(), IDC_CD_AREA, 0, 1024);
    for (int figureClass : {kFigureStation, kFigureBacksight, kFigureSighted})
        KakWin_PntHanTtl(figureClass, DiagramTitle(figureClass));
    ResultWindowFigure figure;
    EnterDrawingStation(figure);
    m_cursor = 0;
    m_busy = false;
    SetTimer(kDrawTimer, kDrawMs, nullptr);
    return TRUE;
}

void ConfirmationDrawingScreen::OnTimer(UINT_PTR id) {
    if (id != kDrawTimer || m_busy)
        return;
    // Keeps a tick from being handled inside another one, should messages be dispatched while an
    // entry is being made.
    m_busy = true;
    // One entry per tick: with three entries, ticks one to three enter them and the fourth draws
    // the figure and stops the timer. The cursor also advances past entries that add nothing.
    if (m_cursor < Table().count) {
        ResultWindowFigure figure;
        EnterDrawingObservation(figure, m_cursor);
        ++m_cursor;
    } else {
        KakWin_Drw(0);
        KakWin_DrwFlg(1);
        KillTimer(kDrawTimer);
    }
    m_busy = false;
}

void ConfirmationDrawingScreen::Display(bool show) {
    ShowWindow(show ? SW_SHOWNORMAL : SW_HIDE);
    KakWin_Dsp(show ? 1 : 0);
}

void ConfirmationDrawingScreen::Add(int k) {
    ResultWindowFigure figure;
    EnterDrawingObservation(figure, k);
}

void ConfirmationDrawingScreen::Remove(int point) {
    KakWin_DelEntPnt(point, point);
    KakWin_Drw(1);
}

void ConfirmationDrawingScreen::OnDestroy() {
    // The window may be destroyed before the last entry was reached, while the timer is still
    // running.
    KillTimer(kDrawTimer);
    KakWin_Del();
    TDialog::OnDestroy();
}

} // namespace olza::setobs
