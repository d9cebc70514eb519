/*
 * Paints the two direction pads and the speed scale straight into the caller's DC and keeps
 * nothing between calls. Both pads run through the same arrow table and differ in background and
 * triangle measures. The arrow whose direction equals lit gets the highlight colour; a value
 * outside the table lights none.
 */
#include "libs/tslinkT/screens/video_pad_face.h"

#include "platform/core/constants.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"

namespace {

constexpr COLORREF k_lit = RGB(255, 128, 0), k_arrow = RGB(80, 80, 80), k_face = RGB(200, 200, 200);

struct Arrow {
    TurnDirection direction;
    int dx, dy;
};
constexpr Arrow k_arrows[] = {{kTurnUp, 0, -1}, {kTurnDown, 0, 1}, {kTurnLeft, -1, 0}, {kTurnRight, 1, 0}};

// A triangle pointing along (dx, dy) from base to tip distance from the centre.
void arrow(HDC dc, int cx, int cy, const Arrow& a, int base, int tip, int half, bool lit) {
    olza::GdiObject<HBRUSH> fill(CreateSolidBrush(lit ? k_lit : k_arrow));
    olza::DcSelect use(dc, fill);
    const int bx = cx + a.dx * base, by = cy + a.dy * base;
    // Swapping dx and dy gives the direction across the arrow: for up (0, -1) the base corners lie
    // at bx plus and minus half, both at by.
    const POINT corners[3] = {{cx + a.dx * tip, cy + a.dy * tip},
                              {bx - a.dy * half, by - a.dx * half},
                              {bx + a.dy * half, by + a.dx * half}};
    Polygon(dc, corners, 3);
}

} // namespace

void DrawTurnPad(HDC dc, int left, int top, int size, TurnDirection lit) {
    olza::GdiObject<HBRUSH> disc(CreateSolidBrush(k_face));
    {
        olza::DcSelect use(dc, disc);
        Ellipse(dc, left, top, left + size, top + size);
    }
    const int cx = left + size / 2, cy = top + size / 2;
    // For a size of 300 the triangles run from 60 to 130 from the centre, inside the disc's radius
    // of 150.
    for (const Arrow& a : k_arrows)
        arrow(dc, cx, cy, a, size / 5, size * 13 / 30, size * 3 / 20, a.direction == lit);
}

void DrawStepPad(HDC dc, int left, int top, int size, TurnDirection lit) {
    const int cx = left + size / 2, cy = top + size / 2;
    olza::GdiObject<HBRUSH> face(CreateSolidBrush(k_face));
    {
        olza::DcSelect use(dc, face);
        Rectangle(dc, left, top, left + size, top + size);
    }
    for (const Arrow& a : k_arrows)
        arrow(dc, cx, cy, a, 16, size / 2 - 2, 12, a.direction == lit);
}

void DrawSpeedScale(HDC dc, int left, int top, int width, int height, int speed) {
    const int cell = width / 5;
    olza::GdiObject<HBRUSH> on(CreateSolidBrush(k_lit));
    olza::GdiObject<HBRUSH> off(CreateSolidBrush(RGB(255, 255, 255)));
    // A height of 60 gives bars of 20, 30, 40, 50 and 60; speed 2 lights the first three, a
    // negative one none.
    for (int i = 0; i < 5; ++i) {
        // Cells grow from left to right, as the speed does.
        const int h = height * (i + 2) / 6;
        olza::DcSelect use(dc, i <= speed ? on.get() : off.get());
        Rectangle(dc, left + i * cell + 1, top + height - h, left + (i + 1) * cell - 1, top + height);
    }
}
