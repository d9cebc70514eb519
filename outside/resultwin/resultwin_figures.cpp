// The exports of figure elements, point-kind styles and the scale bar.

#include "outside/resultwin/figure_window.h"
#include "outside/resultwin/kind_styles.h"
#include "outside/resultwin/resultwin.h"

#include <algorithm>

using olza::resultwin::CurrentFigure;
using olza::resultwin::Figure;

extern "C" {

// Builds figure elements, restyles point kinds and sets the scale factors and scale bar of the
// current figure. Between KakWin_FigStt and KakWin_FigEnd, segments, arcs and clothoids become
// polylines of the open element, and the figure is told of the change once, at the end. Point-kind
// styles live outside the figure, so they can be read and changed without one.
void KakWin_FigStt(int element, int lineKind) {
    if (Figure* f = CurrentFigure())
        f->model.Elements().Start(element, lineKind);
}

// Pieces outside a started element are ignored before their shape is worked out.
void KakWin_FigMdlLin(double x1, double y1, double x2, double y2) {
    if (Figure* f = CurrentFigure(); f && f->model.Elements().Open())
        f->model.Elements().AddPiece(olza::resultwin::SegmentPolyline(x1, y1, x2, y2));
}

void KakWin_FigMdlArc(double x1, double y1, double x2, double y2, double radius) {
    // The radius's sign gives the turn: from (0, 0) to (100, 100), 100 turns right about (0, 100)
    // and -100 left about (100, 0).
    if (Figure* f = CurrentFigure(); f && f->model.Elements().Open())
        f->model.Elements().AddPiece(olza::resultwin::ArcPolyline(x1, y1, x2, y2, radius));
}

void KakWin_FigMdlClo(double x1, double y1, double x2, double y2, double startRadius, double paramA,
                      double endRadius) {
    // Radius 0 means a straight end: -100, A 100, 0 runs 100 units from curvature -0.01 to 0.
    if (Figure* f = CurrentFigure(); f && f->model.Elements().Open())
        f->model.Elements().AddPiece(
            olza::resultwin::ClothoidPolyline(x1, y1, x2, y2, startRadius, paramA, endRadius));
}

void KakWin_FigMdlCir(double a, double b, double r) {
    // AddCircle itself ignores a circle outside an element, and there is no polyline to work out
    // first.
    if (Figure* f = CurrentFigure())
        f->model.Elements().AddCircle({a, b, r});
}

void KakWin_FigEnd(void) {
    if (Figure* f = CurrentFigure()) {
        f->model.Elements().End();
        f->Changed();
    }
}

int KakWin_GetPntHan(int kind, int32_t attributes[6]) {
    if (attributes == nullptr)
        return -1;
    const auto a = olza::resultwin::PointKindAttributes(kind);
    std::copy(a.begin(), a.end(), attributes);
    return 0;
}

int KakWin_ChgPntHan(int kind, const int32_t attributes[6]) {
    if (attributes == nullptr)
        return -1;
    olza::resultwin::KindAttributes a{};
    // The caller's array must hold six values; the pointer carries no length to check.
    std::copy(attributes, attributes + 6, a.begin());
    olza::resultwin::ChangePointKind(kind, a);
    if (Figure* f = CurrentFigure())
        f->Changed();
    return 0;
}

void KakWin_SetTatYok(double vertical, double horizontal) {
    if (Figure* f = CurrentFigure()) {
        f->vertical = vertical;
        f->horizontal = horizontal;
    }
}

int KakWin_GetTatYok(double* vertical, double* horizontal) {
    const Figure* f = CurrentFigure();
    // Checked before either value is written, so a failed call leaves both outputs untouched.
    if (f == nullptr || vertical == nullptr || horizontal == nullptr)
        return -1;
    *vertical = f->vertical;
    *horizontal = f->horizontal;
    return 0;
}

void KakWin_SclBarDsp(int on) {
    if (Figure* f = CurrentFigure()) {
        f->scaleBar = on != 0;
        f->Changed();
    }
}

} // extern "C"
