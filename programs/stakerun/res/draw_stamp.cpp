// Draws the red 済 stamp of a done stake point as a 32 x 32 icon with the platform's own drawing,
// so that the character is in the font the device shows. Run it to redraw the icon:
// build/tools/draw_stakerun_stamp programs/stakerun/res

#include "platform/gdi/picture_canvas.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    constexpr COLORREF kKey = RGB(255, 0, 255); // transparent
    constexpr COLORREF kRed = RGB(224, 0, 0);
    olza::PictureCanvas c(32, 32);
    if (!c.ok())
        return 1;
    HDC dc = c.dc();
    c.fill(RECT{0, 0, 32, 32}, kKey);
    // A stamp's ring with the character inside.
    HPEN pen = CreatePen(PS_SOLID, 2, kRed);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, 1, 1, 31, 31);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    c.text(RECT{0, 0, 32, 32}, u"済", 20, kRed);
    const std::string path = folder + "/stake_done.ico";
    if (!olza::PictureCanvas::save(path, c.ico(kKey))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
