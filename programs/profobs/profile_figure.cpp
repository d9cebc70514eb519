/*
 * Opens the figure window over part of a screen with the stored scale factors and, on closing,
 * reads them back while the window still exists, storing them only when that read succeeds.
 */
#include "programs/profobs/profile_figure.h"

#include "programs/profobs/settings.h"

#include "outside/resultwin/resultwin.h"

namespace olza::profobs {

void ProfOpenFigure(HWND screen, int area, int pickCmd) {
    KakWin_Crt();
    KakWin_Lnk(screen, area, pickCmd, KAKWIN_SHOW_NUMBERS | KAKWIN_SHOW_NAMES | KAKWIN_OWN_BUTTONS);
    int vertical = 1, horizontal = 1;
    ProfReadFigScale(&vertical, &horizontal);
    KakWin_SetTatYok(vertical, horizontal);
    KakWin_Dsp(1);
}

void ProfCloseFigure() {
    double vertical = 1, horizontal = 1;
    if (KakWin_GetTatYok(&vertical, &horizontal) == 0)
        ProfWriteFigScale(static_cast<int>(vertical), static_cast<int>(horizontal));
    KakWin_Del();
}

} // namespace olza::profobs
