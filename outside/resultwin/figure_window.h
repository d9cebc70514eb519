#pragma once
// The figure's window: a child of the calling screen over the area of one of its controls,
// painting the model with the platform's GDI, with a strip of its own zoom and pan buttons when
// the style word asks for them.

#include "outside/resultwin/figure_model.h"
#include "outside/resultwin/moving_marker.h"

#include "platform/core/types.h"

namespace olza::resultwin {

struct Figure {
    FigureModel model;
    HWND window = nullptr;
    int style = 0;
    bool drawn = false;      // drawn once: painting shows the entries
    bool autoRedraw = false; // entries redraw by themselves
    bool scaleBar = false;   // KakWin_SclBarDsp
    int ownButtons = -1;     // KakWin_SetBtn: -1 as the style word says, 0 none, 1 the strip
    MovingMarker marker;     // KakWin_MvPnt*, KakWin_Vo*
    // KakWin_EntPnt3: the 3-D entries, kept projected (oblique_view.h); shown instead of the
    // plan while show3d (KakWin_Dsp3D).
    FigureModel model3;
    bool show3d = false;
    FigureModel& Shown() { return show3d ? model3 : model; }
    const FigureModel& Shown() const { return show3d ? model3 : model; }
    // KakWin_SetTatYok: a profile's vertical and horizontal scale factors, kept for the caller.
    double vertical = 1.0, horizontal = 1.0;

    // Places the window over control id of screen; false when there is no such control.
    bool Link(HWND screen, int id, int styleWord);
    void Destroy();
    // The drawing area of the window (without the button strip).
    RECT Area() const;
    void Draw(int mode);
    void Changed(); // an entry changed: redraw when the figure redraws itself
    // Changes one entered point of the plan; when the figure redraws itself only the point's old
    // and new places are redrawn, and the legend's rows when they change. False when `change` is.
    bool ChangePoint(int id, bool (*change)(FigureModel&, int id, const void* what), const void* what);

    // Picks: a tap on a point sends WM_COMMAND (pickCmd, point id) to the screen; 0 sends none.
    int pickCmd = 0;
    HWND screen = nullptr;
    // Places the window over a rectangle of the screen's client area.
    bool LinkRect(HWND owner, const RECT& r, int styleWord);
    // The tap at a client pixel of the window: the pick of the nearest point within reach.
    void Tap(int x, int y);
    POINT lastTap{}; // the last tap, in the window's client pixels
};

// Whether a model position shows inside the drawing area in the present view (never before the
// first draw).
bool Visible(const Figure& figure, double v1, double v2);

// The process's one figure, or nullptr.
Figure* CurrentFigure();

// Button ids of the figure's own strip, left to right.
enum FigureButton : int {
    kZoomIn = 101,
    kZoomOut,
    kPanLeft,
    kPanUp,
    kPanDown,
    kPanRight,
    kFitAll,
};

} // namespace olza::resultwin
