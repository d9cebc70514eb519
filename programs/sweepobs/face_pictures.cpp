/*
 * Draws the two face schematics with plain GDI calls and offers the off-screen painting and font
 * helpers that go with them. The face functions derive their points from the given rectangle, then
 * paint from back to front, with the label and the corner marker last. PaintOffScreen hands its
 * memory DC to a callback, so such drawing can reach the window in a single copy.
 */
#include "programs/sweepobs/face_pictures.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/user.h"

#include <algorithm>

namespace olza::sweepobs {

namespace {

constexpr COLORREF kFaceFill = RGB(128, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr int kMarkerRadius = 7;

void Shape(HDC dc, const POINT* points, int count, COLORREF fill) {
    // Locals are destroyed in reverse order, so the selections end before the brush is deleted;
    // keep the brush declared first.
    GdiObject<HBRUSH> brush(CreateSolidBrush(fill));
    DcSelect b(dc, brush.get());
    DcSelect p(dc, GetStockObject(BLACK_PEN));
    Polygon(dc, points, count);
}

void Outline(HDC dc, const POINT* points, int count) {
    DcSelect p(dc, GetStockObject(BLACK_PEN));
    Polyline(dc, points, count);
}

void Label(HDC dc, HFONT font, POINT centre) {
    DcSelect f(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // The 80 by 20 box only serves to centre the text; DT_NOCLIP lets a larger font run past it.
    RECT r{centre.x - 40, centre.y - 10, centre.x + 40, centre.y + 10};
    DrawText(dc, u"計測面", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
}

void Marker(HDC dc, POINT at) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(kRed));
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, kRed));
    DcSelect b(dc, brush.get());
    DcSelect p(dc, pen.get());
    // Ellipse leaves out the right and bottom edges of its box, so the added 1 makes the disc
    // symmetric: 7 pixels on either side of the centre.
    Ellipse(dc, at.x - kMarkerRadius, at.y - kMarkerRadius, at.x + kMarkerRadius + 1,
            at.y + kMarkerRadius + 1);
}

} // namespace

void DrawVerticalFace(HDC dc, RECT area, HFONT font, int marked) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    // In a 200 by 100 area at the origin the depth is 20: the face spans (8,28) to (172,92), and
    // the box behind reaches up to (192,8), still inside the margin.
    const int depth = std::min(w, h) / 5;
    // The face in front, the box it stands for drawn behind it up and to the right.
    const POINT face[4] = {{area.left + 8, area.top + 8 + depth},
                           {area.right - 8 - depth, area.top + 8 + depth},
                           {area.right - 8 - depth, area.bottom - 8},
                           {area.left + 8, area.bottom - 8}};
    const POINT box[6] = {face[0],
                          {face[0].x + depth, face[0].y - depth},
                          {face[1].x + depth, face[1].y - depth},
                          {face[2].x + depth, face[2].y - depth},
                          face[2],
                          face[1]};
    Outline(dc, box, 6);
    // The one box edge the polyline misses, from the face's upper right corner to the back.
    const POINT edge[2] = {face[1], {face[1].x + depth, face[1].y - depth}};
    Outline(dc, edge, 2);
    Shape(dc, face, 4, kFaceFill);
    Label(dc, font, {(face[0].x + face[1].x) / 2, (face[0].y + face[3].y) / 2});
    // The second corner is face[2], diagonal to the first, since two diagonal corners define a
    // vertical face.
    if (marked == 0)
        Marker(dc, face[0]);
    else if (marked == 1)
        Marker(dc, face[2]);
}

void DrawSlopeFace(HDC dc, RECT area, HFONT font, int marked) {
    const int w = area.right - area.left;
    // In an area 200 wide the shift is 50: the upper edge runs from x 58 to 190, the lower from 8
    // to 140.
    const int shift = w / 4;
    // The leaning face, its lower edge shifted left, on a wedge whose side shows at the right.
    const POINT face[4] = {{area.left + 8 + shift, area.top + 10},
                           {area.right - 10, area.top + 10},
                           {area.right - 10 - shift, area.bottom - 10},
                           {area.left + 8, area.bottom - 10}};
    const POINT side[3] = {face[1], {face[1].x, face[2].y}, face[2]};
    Shape(dc, side, 3, RGB(255, 255, 255));
    Shape(dc, face, 4, kFaceFill);
    Label(dc, font, {(face[0].x + face[2].x) / 2, (face[0].y + face[2].y) / 2});
    if (marked == 0)
        Marker(dc, face[0]);
    else if (marked == 1)
        Marker(dc, face[1]);
    else if (marked == 2)
        Marker(dc, face[2]);
}

void PaintOffScreen(HWND window, HDC dc, const std::function<void(HDC canvas)>& draw) {
    RECT client{};
    GetClientRect(window, &client);
    UniqueDc memory(CreateCompatibleDC(dc));
    // Made compatible with the window's DC, as a new memory DC holds a monochrome bitmap and would
    // yield another.
    GdiObject<HBITMAP> canvas(CreateCompatibleBitmap(dc, client.right, client.bottom));
    DcSelect use(memory.get(), canvas.get());
    // The dialog is asked for its own background brush, so the picture blends in with it; white
    // stands in when it returns none.
    auto background = reinterpret_cast<HBRUSH>(SendMessage(
        window, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(memory.get()), reinterpret_cast<LPARAM>(window)));
    FillRect(memory.get(), &client,
             background ? background : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    draw(memory.get());
    BitBlt(dc, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
}

HFONT DialogFontOfHeight(HWND dialog, int height) {
    LOGFONT font{};
    auto current = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
    // A dialog without a font of its own answers null; the system font then supplies the other
    // attributes.
    if (current == nullptr || GetObject(current, sizeof font, &font) == 0)
        GetObject(GetStockObject(SYSTEM_FONT), sizeof font, &font);
    font.lfHeight = height;
    return CreateFontIndirect(&font);
}

} // namespace olza::sweepobs
