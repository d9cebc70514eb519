// Picking points on the figure, and the figure placed over a rectangle of its screen.

#include "outside/resultwin/figure_window.h"
#include "outside/resultwin/resultwin.h"

#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <cmath>

namespace olza::resultwin {

namespace {
constexpr double kReach = 6.0; // pixels from a point's centre that still pick it
}

void Figure::Tap(int x, int y) {
    // Kept before the checks, so KakWin_GetLstPicCrd also gives taps that pick nothing.
    lastTap = POINT{x, y};
    if (pickCmd == 0 || !drawn || !screen)
        return;
    const Point* best = nullptr;
    double bestDistance = kReach;
    const FigureModel& shown = Shown();
    for (const Point& p : shown.Points()) {
        const Pixel px = shown.ToPixel(p.v1, p.v2);
        const double d = std::hypot(px.x - x, px.y - y);
        // A point exactly kReach away still counts, and at equal distance the later point wins,
        // which is the one painted on top.
        if (d <= bestDistance) {
            best = &p;
            bestDistance = d;
        }
    }
    // Posted, not sent, so the tap does not wait for the owner, which gets pickCmd in wParam and
    // the point's id in lParam.
    if (best)
        PostMessage(screen, WM_COMMAND, static_cast<WPARAM>(pickCmd), static_cast<LPARAM>(best->id));
}

} // namespace olza::resultwin

extern "C" int KakWin_LnkRct(HWND window, int left, int top, int right, int bottom, int pickCmd) {
    olza::resultwin::Figure* f = olza::resultwin::CurrentFigure();
    if (!f || !f->LinkRect(window, RECT{left, top, right, bottom}, 0))
        return -1;
    // Set only once the link has succeeded; 0 turns picking off.
    f->pickCmd = pickCmd;
    return 0;
}

extern "C" int KakWin_GetLstPicCrd(int* x, int* y) {
    olza::resultwin::Figure* f = olza::resultwin::CurrentFigure();
    if (!f || !f->window || !f->screen || x == nullptr || y == nullptr)
        return -1;
    POINT at = f->lastTap;
    // The tap is in the figure window's client pixels; the caller gets it in the owner's.
    MapWindowPoints(f->window, f->screen, &at, 1);
    *x = at.x;
    *y = at.y;
    return 0;
}
