// Draws the route-name rule of the control-point menu (路線名ルール) as a 24-bit BMP with the
// platform's own drawing, so that its texts are in the font the device shows: the ten characters
// of an example name in four coloured groups, numbered, and what each group holds. Run it to
// redraw the picture: build/tools/draw_route_name_rule programs/setobs-common/res

#include "platform/gdi/picture_canvas.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 340, kHeight = 300;
constexpr COLORREF kInk = RGB(0, 0, 0);

struct Group {
    int first, count;
    COLORREF tint, colour;
    const char16_t* number;
    const char16_t* meaning;
    const char16_t* length;
};
constexpr Group kGroups[] = {
    {0, 3, RGB(208, 224, 255), RGB(0, 64, 192), u"①", u"出発ブロック名", u"3文字"},
    {3, 3, RGB(208, 240, 208), RGB(0, 128, 0), u"②", u"到着ブロック名", u"3文字"},
    {6, 1, RGB(255, 232, 200), RGB(192, 96, 0), u"③", u"路線の次数", u"1桁"},
    {7, 3, RGB(255, 216, 224), RGB(192, 0, 64), u"④", u"路線管理番号", u"3桁"},
};
constexpr char16_t kExample[] = u"A01B023004";
constexpr int kCellLeft = 20, kCellTop = 64, kCell = 30, kCellHeight = 40;

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    olza::PictureCanvas c(kWidth, kHeight);
    if (!c.ok())
        return 1;
    HDC dc = c.dc();
    const RECT all{0, 0, kWidth, kHeight};
    FrameRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    c.text(RECT{10, 6, kWidth - 10, 34}, u"路線名の形式（10文字）", 20, kInk, true, DT_LEFT);
    c.text(RECT{10, 36, kWidth - 10, 60}, u"例", 18, kInk, true, DT_LEFT);
    for (const Group& g : kGroups) {
        const int left = kCellLeft + g.first * kCell, right = left + g.count * kCell;
        for (int i = g.first; i < g.first + g.count; ++i) {
            const RECT cell{kCellLeft + i * kCell, kCellTop, kCellLeft + (i + 1) * kCell + 1,
                            kCellTop + kCellHeight};
            c.fill(cell, g.tint);
            FrameRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            c.text(cell, std::u16string(1, kExample[i]), 24, kInk, true, DT_CENTER);
        }
        // A bracket under the group and its number.
        const int y = kCellTop + kCellHeight + 6;
        c.line(left + 3, y, right - 3, y, g.colour, 2);
        c.line(left + 3, y - 4, left + 3, y, g.colour, 2);
        c.line(right - 3, y - 4, right - 3, y, g.colour, 2);
        c.line((left + right) / 2, y, (left + right) / 2, y + 8, g.colour, 2);
        c.text(RECT{left, y + 8, right, y + 32}, g.number, 18, g.colour, true, DT_CENTER);
    }
    int y = 172;
    for (const Group& g : kGroups) {
        c.text(RECT{20, y, 50, y + 28}, g.number, 18, g.colour, true, DT_LEFT);
        c.text(RECT{50, y, 230, y + 28}, g.meaning, 18, kInk, true, DT_LEFT);
        c.text(RECT{230, y, kWidth - 10, y + 28}, g.length, 18, kInk, true, DT_LEFT);
        y += 30;
    }
    const std::string path = folder + "/route_name_rule.bmp";
    if (!olza::PictureCanvas::save(path, c.bmp())) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
