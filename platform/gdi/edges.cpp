/*
 * Draws 3-D borders as one-pixel strips of system colours, working from the outside in. Both
 * public calls end in draw_edge, which paints the outer border, shrinks its working rectangle on
 * the drawn sides, paints the inner border, shrinks again and fills what is left. The rectangle
 * stays in logical coordinates until each fill converts it with the canvas origin.
 */
#include "platform/gdi/draw.h"

#include "platform/gdi/canvas.h"
#include "platform/gdi/dc_lookup.h"
#include "platform/gdi/gdi_settings.h"

using namespace olza::gdi;

namespace {

// System colour indices the 3-D edges use.
constexpr int kButtonFace = 15;
constexpr int kButtonShadow = 16;
constexpr int kButtonHighlight = 20;
constexpr int kDarkShadow = 21;
constexpr int kLight = 22;

// Holds system colour indices; draw_border looks up the colour itself at each strip.
struct EdgeColours {
    int top_left;
    int bottom_right;
};

// One border line on the chosen sides; the bottom-right colour is drawn last and owns the two
// corners where the colours meet.
void draw_border(Canvas& canvas, const RECT& r, UINT sides, const EdgeColours& c) {
    const POINT o = canvas.origin();
    auto strip = [&](const RECT& s, int colour) {
        canvas.fill(to_device(s, o), canvas.ink(olza::sys_color(colour)), R2_COPYPEN);
    };
    // For a 10 x 10 box at (0, 0) the top strip covers x 0 to 8, leaving x 9 to the right strip.
    if (sides & BF_TOP)
        strip(RECT{r.left, r.top, r.right - 1, r.top + 1}, c.top_left);
    if (sides & BF_LEFT)
        strip(RECT{r.left, r.top, r.left + 1, r.bottom - 1}, c.top_left);
    if (sides & BF_BOTTOM)
        strip(RECT{r.left, r.bottom - 1, r.right, r.bottom}, c.bottom_right);
    if (sides & BF_RIGHT)
        strip(RECT{r.right - 1, r.top, r.right, r.bottom - 1}, c.bottom_right);
}

// Moves in only the sides that were drawn. Nothing stops a tiny rectangle from turning inside out,
// so draw_edge tests the result before filling.
RECT shrink(const RECT& r, UINT sides) {
    RECT s = r;
    if (sides & BF_LEFT)
        ++s.left;
    if (sides & BF_TOP)
        ++s.top;
    if (sides & BF_RIGHT)
        --s.right;
    if (sides & BF_BOTTOM)
        --s.bottom;
    return s;
}

BOOL draw_edge(HDC dc, RECT* rect, UINT edge, UINT flags) {
    auto p = dc_from(dc);
    if (!p || !rect)
        return FALSE;
    RECT r = *rect;
    {
        Canvas canvas(*p, r);
        const UINT sides = flags & BF_RECT;
        if (edge & BDR_OUTER) {
            // If both outer bits are set, the raised one decides; the inner pair below works
            // alike.
            const EdgeColours outer = (edge & BDR_RAISEDOUTER) ? EdgeColours{kLight, kDarkShadow}
                                                               : EdgeColours{kButtonShadow, kButtonHighlight};
            draw_border(canvas, r, sides, outer);
            r = shrink(r, sides);
        }
        if (edge & BDR_INNER) {
            const EdgeColours inner = (edge & BDR_RAISEDINNER) ? EdgeColours{kButtonHighlight, kButtonShadow}
                                                               : EdgeColours{kDarkShadow, kLight};
            draw_border(canvas, r, sides, inner);
            r = shrink(r, sides);
        }
        if ((flags & BF_MIDDLE) && r.right > r.left && r.bottom > r.top)
            canvas.fill(to_device(r, canvas.origin()), canvas.ink(olza::sys_color(kButtonFace)), R2_COPYPEN);
    }
    // The caller's rectangle is written only on request, and is reduced by one pixel per border on
    // each chosen side.
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

} // namespace

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
    return draw_edge(dc, rect, edge, flags);
}

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
    if (!rect || type != DFC_BUTTON || !(state & DFCS_BUTTONPUSH)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    RECT r = *rect;
    const UINT edge = (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED;
    // BF_ADJUST is not passed, so the whole face is drawn and no inner rectangle is reported.
    return draw_edge(dc, &r, edge, BF_RECT | BF_MIDDLE);
}
