/*
 * Draws the measuring pages' sketches on a 100 by 100 grid that Canvas scales into the caller's
 * rectangle, so one set of grid numbers serves any size. DrawFnPicture selects a black pen and an
 * empty brush, runs the case of the requested picture and then puts the DC's former objects back.
 * The instrument and pillar helpers are shared by several cases and rely on that pen and brush.
 * PictureOver gives pages a rectangle to pass in.
 */
#include "shell/tstab/functions/fn_pictures.h"

#include "platform/gdi/gdi.h"

namespace olza::tstab {
namespace {

// Coordinates on a 100 x 100 grid scaled into the rectangle.
struct Canvas {
    HDC dc;
    RECT r;
    // Multiplies before dividing, since dividing by 100 first would collapse small rectangles: a
    // width of 45 at grid 50 gives 45 * 50 / 100 = 22 pixels.
    int x(int gx) const { return r.left + (r.right - r.left) * gx / 100; }
    int y(int gy) const { return r.top + (r.bottom - r.top) * gy / 100; }
    void line(int x1, int y1, int x2, int y2) const {
        MoveToEx(dc, x(x1), y(y1), nullptr);
        LineTo(dc, x(x2), y(y2));
    }
    // The size is fixed in pixels and does not scale; the extra 1 at right and bottom makes up for
    // the edge that Ellipse leaves out.
    void dot(int gx, int gy) const { Ellipse(dc, x(gx) - 3, y(gy) - 3, x(gx) + 4, y(gy) + 4); }
    void circle(int gx, int gy, int gr) const { Ellipse(dc, x(gx - gr), y(gy - gr), x(gx + gr), y(gy + gr)); }
};

void instrument(const Canvas& c) {
    c.line(45, 95, 50, 82);
    c.line(55, 95, 50, 82);
    c.dot(50, 82);
}

void pillar(const Canvas& c, int sight) {
    c.circle(50, 30, 18);
    instrument(c);
    if (sight == 0)
        c.line(50, 82, 50, 30);
    if (sight == 1)
        c.line(50, 82, 50, 48);
    if (sight == 2)
        c.line(50, 82, 32, 30);
    if (sight == 3)
        c.line(50, 82, 68, 30);
    // The dot marks the end of the sight line: 0 the centre, 1 the near rim at 30 + 18 = 48, 2 and
    // 3 the side rims at 50 - 18 and 50 + 18.
    c.dot(sight == 2 ? 32 : sight == 3 ? 68 : 50, sight == 0 ? 30 : sight == 1 ? 48 : 30);
}

} // namespace

// For a button from 100 to 160 with its top at 200, a 45 by 45 picture spans 107 to 152 across and
// 154 to 199 down.
RECT PictureOver(const RECT& button, int width, int height) {
    const int left = (button.left + button.right - width) / 2;
    return RECT{left, button.top - 1 - height, left + width, button.top - 1};
}

void DrawFnPicture(HDC dc, FnPicture picture, const RECT& rect) {
    const Canvas c{dc, rect};
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    switch (picture) {
    case FnPicture::LineChain:
        c.line(10, 80, 40, 20);
        c.line(40, 20, 70, 70);
        c.line(70, 70, 90, 25);
        for (auto [x, y] : {std::pair{10, 80}, {40, 20}, {70, 70}, {90, 25}})
            c.dot(x, y);
        break;
    case FnPicture::LineRadial:
        for (auto [x, y] : {std::pair{40, 15}, {85, 30}, {80, 80}}) {
            c.line(12, 70, x, y);
            c.dot(x, y);
        }
        c.dot(12, 70);
        break;
    case FnPicture::HeightOnePoint:
        c.line(60, 10, 50, 90);
        c.line(60, 10, 70, 90);
        c.line(53, 60, 67, 60);
        c.line(20, 90, 50, 90);
        c.dot(60, 88);
        c.line(80, 10, 80, 88);
        c.line(76, 14, 80, 10);
        c.line(84, 14, 80, 10);
        break;
    case FnPicture::HeightTwoPoint:
    case FnPicture::CornerOblique:
    case FnPicture::StepOblique1:
    case FnPicture::StepOblique2:
        c.line(10, 20, 60, 5);
        c.line(60, 5, 60, 65);
        c.line(60, 65, 10, 85);
        c.line(10, 85, 10, 20);
        c.dot(22, 60);
        c.dot(48, 50);
        c.dot(35, 25);
        if (picture == FnPicture::StepOblique1 || picture == FnPicture::StepOblique2) {
            instrument(c);
            // The line ends on the first or second dot set above, so these numbers must change
            // together with those dots.
            c.line(50, 82, picture == FnPicture::StepOblique1 ? 22 : 48,
                   picture == FnPicture::StepOblique1 ? 60 : 50);
        }
        break;
    case FnPicture::CornerSquare:
    case FnPicture::StepFace:
        Rectangle(dc, c.x(15), c.y(10), c.x(85), c.y(55));
        c.dot(40, 35);
        instrument(c);
        c.line(50, 82, 40, 35);
        break;
    case FnPicture::CentreOne:
    case FnPicture::StepCentre:
        pillar(c, 0);
        break;
    case FnPicture::CentreTangents:
        pillar(c, 1);
        c.line(50, 82, 32, 30);
        c.line(50, 82, 68, 30);
        break;
    case FnPicture::StepFront:
        pillar(c, 1);
        break;
    case FnPicture::StepLeft:
        pillar(c, 2);
        break;
    case FnPicture::StepRight:
        pillar(c, 3);
        break;
    }
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
}

} // namespace olza::tstab
