/*
 * Thin wrappers over the window and GDI calls that the controls share. The drawing functions make
 * their brush or pen for one call and leave the deleting to GdiObject.
 */
#include "platform/user/control_kit.h"

namespace olza::control_kit {

DWORD style_of(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

RECT client_rect(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

bool enabled(HWND hwnd) {
    return IsWindowEnabled(hwnd) != FALSE;
}

void fill(HDC dc, const RECT& r, COLORREF colour) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush);
}

void frame(HDC dc, const RECT& r, COLORREF colour) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    FrameRect(dc, &r, brush);
}

// Two base corners and a tip: with centre (10, 10), size 4 and Arrow::down the base runs from (6,
// 8) to (14, 8) and the tip is (10, 13).
void draw_triangle(HDC dc, POINT centre, int size, Arrow direction, COLORREF colour) {
    const LONG cx = centre.x;
    const LONG cy = centre.y;
    const LONG s = size;
    POINT p[3];
    switch (direction) {
    case Arrow::up:
        p[0] = {cx - s, cy + s / 2};
        p[1] = {cx + s, cy + s / 2};
        p[2] = {cx, cy - s / 2 - 1};
        break;
    case Arrow::down:
        p[0] = {cx - s, cy - s / 2};
        p[1] = {cx + s, cy - s / 2};
        p[2] = {cx, cy + s / 2 + 1};
        break;
    case Arrow::left:
        p[0] = {cx + s / 2, cy - s};
        p[1] = {cx + s / 2, cy + s};
        p[2] = {cx - s / 2 - 1, cy};
        break;
    case Arrow::right:
        p[0] = {cx - s / 2, cy - s};
        p[1] = {cx - s / 2, cy + s};
        p[2] = {cx + s / 2 + 1, cy};
        break;
    }
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
    // Declared after the brush and the pen, so the selections end before those two are deleted.
    DcSelect b(dc, brush.get());
    DcSelect l(dc, pen.get());
    Polygon(dc, p, 3);
}

} // namespace olza::control_kit
