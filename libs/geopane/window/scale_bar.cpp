// The scale bar: a bar of a round ground length near 50 pixels at the bottom right, labelled.
#include "libs/geopane/window/painter.h"

#include "platform/core/format.h"

#include <cmath>

namespace geopane {
namespace {

struct Step {
    double above, length;
};
// Ordered from longest to shortest, because round_length takes the first row whose bound lies
// below the length. 70 m passes 50 before 20 is tried and gives a 100 m bar.
constexpr Step kSteps[] = {
    {3000, 5000}, {1500, 2500}, {600, 1000}, {300, 500},  {100, 200},  {50, 100},    {20, 50},     {10, 20},
    {5, 10},      {3, 5},       {1, 2},      {0.5, 1},    {0.3, 0.5},  {0.1, 0.2},   {0.05, 0.1},  {0.03, 0.05},
    {0.02, 0.02},
};

double round_length(double l) {
    for (const Step& s : kSteps)
        if (l > s.above)
            return s.length;
    return 0.01;
}

} // namespace

ScaleBar scale_bar_for(const MapView& view) {
    ScaleBar bar;
    const double ground = view.metres_from_pixels(50);
    // Written as a negated comparison so that NaN is refused too. The bar then keeps its empty
    // label, which draw_scale_bar takes as nothing to draw.
    if (!(ground > 0.01))
        return bar;
    double l = round_length(ground);
    int32_t p = view.pixels_from_metres(l);
    // The table stops at 5000 m, which gets too short on screen when zoomed far out. Whole
    // kilometres, rounded down, take over: if 50 pixels span 12300 m, the bar becomes 12000 m.
    if (p < 30 && l > 4000) {
        l = std::floor(ground * 0.001) * 1000;
        p = view.pixels_from_metres(l);
    }
    bar.metres = l;
    bar.pixels = p;
    if (l > 100000)
        bar.label = olza::format(u"%.0fkm", l * 0.001);
    else if (l >= 1)
        bar.label = olza::format(u"%.0fm", l);
    else
        bar.label = olza::format(u"%.0fcm", l * 100);
    return bar;
}

void draw_scale_bar(HDC dc, const RECT& client, const MapView& view, COLORREF background) {
    const ScaleBar bar = scale_bar_for(view);
    if (bar.label.empty())
        return;
    background &= 0xFFFFFF;
    // The complement of mid grey is 0x7F7F7F, which could not be told from it, so black is used
    // there.
    COLORREF colour = background == 0x808080 ? 0 : (~background & 0xFFFFFF);
    olza::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
    olza::GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    // Declared after the pen and brush, so these selections are destroyed before the objects they
    // refer to.
    olza::DcSelect use_pen(dc, pen);
    olza::DcSelect use_brush(dc, brush);
    RECT r{client.right - 36 - bar.pixels, client.bottom - 12, client.right - 36, client.bottom - 2};
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    int old_mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old_colour = SetTextColor(dc, background);
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(bar.label.c_str()), int(bar.label.size()), &r,
              DT_CENTER | DT_TOP | DT_NOCLIP);
    SetTextColor(dc, old_colour);
    SetBkMode(dc, old_mode);
}

} // namespace geopane
