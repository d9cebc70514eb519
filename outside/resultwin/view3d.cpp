// The 3-D view: its entries kept projected in a model of their own, shown instead of the plan.

#include "outside/resultwin/figure_window.h"
#include "outside/resultwin/oblique_view.h"
#include "outside/resultwin/resultwin.h"

#include "platform/user/paint.h"

#include <cmath>
#include <numbers>

namespace olza::resultwin {

// Height goes straight up and east straight right, while north is drawn at half length, 30 degrees
// above the rightward direction. So x = 10 alone gives up 2.5 and right about 4.33.
Oblique ObliqueOf(double x, double y, double z) {
    constexpr double kDepth = 0.5;
    const double a = std::numbers::pi / 6;
    return {z + kDepth * x * std::sin(a), y + kDepth * x * std::cos(a)};
}

} // namespace olza::resultwin

using olza::resultwin::CurrentFigure;
using olza::resultwin::Figure;

extern "C" int KakWin_EntPnt3(int id, int shownNo, const WCHAR* name, double x, double y, double z) {
    Figure* f = CurrentFigure();
    if (!f)
        return -1;
    const olza::resultwin::Oblique o = olza::resultwin::ObliqueOf(x, y, z);
    // The selected kind is read from the plan model, so it is copied over before each entry;
    // otherwise the point would take whatever kind model3 last had.
    f->model3.SelectPointKind(f->model.PointKind());
    f->model3.EnterPoint(id, shownNo, name ? name : u"", o.up, o.right);
    if (f->show3d)
        f->Changed();
    return 0;
}

extern "C" int KakWin_DelEntPnt3(int id) {
    Figure* f = CurrentFigure();
    if (!f || !f->model3.RemovePoint(id))
        return -1;
    if (f->show3d)
        f->Changed();
    return 0;
}

extern "C" void KakWin_Dsp3D(int on) {
    Figure* f = CurrentFigure();
    // Any nonzero value counts as on, and asking for the view already shown repaints nothing.
    if (!f || f->show3d == (on != 0))
        return;
    f->show3d = on != 0;
    if (f->window)
        InvalidateRect(f->window, nullptr, FALSE);
}
