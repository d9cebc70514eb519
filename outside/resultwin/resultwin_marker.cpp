// The exports of added kinds, the moving marker and its trail, element removal and the view's
// centre and angle.

#include "outside/resultwin/added_kinds.h"
#include "outside/resultwin/figure_window.h"
#include "outside/resultwin/resultwin.h"

#include <numbers>

using olza::resultwin::CurrentFigure;
using olza::resultwin::Figure;
using olza::resultwin::ModelPoint;

extern "C" {

// Adds point and line kinds, restyles or relabels entered points, and drives the current figure's
// marker, trail and view. The kind number written out by KakWin_AddPntHan is what KakWin_ChgPntHid
// and KakWin_MvPntStt then take. The marker's place, rubber line and trail are state kept in the
// figure between calls, and trail vertices count only between KakWin_VoStt and KakWin_VoEnd.
int KakWin_AddPntHan(int base, int, COLORREF colour, int size, int, int, int16_t* kind) {
    if (kind == nullptr)
        return -1;
    const int added = olza::resultwin::AddPointKind(base, colour, size);
    if (added < 0)
        return -1;
    *kind = static_cast<int16_t>(added);
    return 0;
}

int KakWin_AddLinHan(int base, int, int, int, int width, COLORREF colour, int16_t* kind) {
    // Refused before anything is added, or a kind would exist whose number the caller never
    // learns.
    if (kind == nullptr)
        return -1;
    const int added = olza::resultwin::AddLineKind(base, width, colour);
    if (added < 0)
        return -1;
    *kind = static_cast<int16_t>(added);
    return 0;
}

int KakWin_ChgPntHid(int id, int kind) {
    Figure* f = CurrentFigure();
    // The lambda captures nothing: the kind travels as a const void*, so the cast here must match
    // the type whose address is passed below.
    const auto restyle = [](olza::resultwin::FigureModel& m, int point, const void* what) {
        return m.ChangePointKindOf(point, *static_cast<const int*>(what));
    };
    return f && f->ChangePoint(id, restyle, &kind) ? 0 : -1;
}

int KakWin_ChgPntNoNam(int id, int shownNo, const WCHAR* name) {
    Figure* f = CurrentFigure();
    // A null name gives an empty label.
    const std::pair<int, std::u16string> label{shownNo, name != nullptr ? name : u""};
    const auto relabel = [](olza::resultwin::FigureModel& m, int point, const void* what) {
        const auto* l = static_cast<const std::pair<int, std::u16string>*>(what);
        return m.ChangePointLabelOf(point, l->first, l->second);
    };
    if (!f || !f->ChangePoint(id, relabel, &label))
        return -1;
    // A longer label is not cut at the area's edge: a view nobody has moved is fitted again.
    if (f->drawn && !f->show3d && f->model.AsFitted())
        f->Draw(0);
    return 0;
}

void KakWin_MvPntStt(int kind) {
    if (Figure* f = CurrentFigure()) {
        // Start sets the style, not the place: a new marker shows only once moved, and a second
        // start restyles it where it stands.
        f->marker.Start(kind);
        f->Changed();
    }
}

void KakWin_MvPntMov(double v1, double v2) {
    if (Figure* f = CurrentFigure()) {
        f->marker.at = ModelPoint{v1, v2};
        f->Changed();
    }
}

void KakWin_MvPntRub(double v1, double v2) {
    if (Figure* f = CurrentFigure()) {
        f->marker.rubber = ModelPoint{v1, v2};
        f->Changed();
    }
}

void KakWin_MvPntEnd(void) {
    if (Figure* f = CurrentFigure()) {
        // Only the rubber line goes; the marker keeps its place.
        f->marker.rubber.reset();
        f->Changed();
    }
}

void KakWin_VoStt(void) {
    if (Figure* f = CurrentFigure()) {
        f->marker.trail.clear();
        f->marker.trailOpen = true;
        f->Changed();
    }
}

void KakWin_VoAdd(double v1, double v2) {
    if (Figure* f = CurrentFigure(); f && f->marker.trailOpen) {
        f->marker.trail.push_back({v1, v2});
        f->Changed();
    }
}

void KakWin_VoEnd(void) {
    if (Figure* f = CurrentFigure()) {
        f->marker.trailOpen = false;
        // Closing the trail stops later vertices; clearing it makes KakWin_VoIdx return -1.
        f->marker.trail.clear();
        f->Changed();
    }
}

int KakWin_VoIdx(int index, double* v1, double* v2) {
    Figure* f = CurrentFigure();
    ModelPoint p;
    // Index 0 is the newest vertex: after (10, 10), (10, 90), (20, 90), index 2 gives (10, 10),
    // and 3 or -1 fails.
    if (!f || !f->marker.TrailVertex(index, &p))
        return -1;
    if (v1)
        *v1 = p.v1;
    if (v2)
        *v2 = p.v2;
    return 0;
}

void KakWin_DelFig(int element) {
    if (Figure* f = CurrentFigure(); f && f->model.Elements().Remove(element))
        f->Changed();
}

void KakWin_Pan(double v1, double v2) {
    Figure* f = CurrentFigure();
    if (!f)
        return;
    // A view not yet fitted takes its scale from a fit first.
    if (!f->model.Fitted())
        f->Draw(1);
    // This must follow the fit, which sets a centre of its own; the scale stays.
    f->model.CentreOn(v1, v2);
    f->Changed();
}

int KakWin_ChkCrd(double v1, double v2, int* visible) {
    Figure* f = CurrentFigure();
    if (!f || visible == nullptr)
        return -1;
    *visible = olza::resultwin::Visible(*f, v1, v2) ? 1 : 0;
    return 0;
}

void KakWin_SetAng(int degrees) {
    if (Figure* f = CurrentFigure()) {
        // 90 becomes pi / 2 and turns east to the top of the view.
        f->model.SetAngle(degrees * std::numbers::pi / 180.0);
        f->Changed();
    }
}

} // extern "C"
