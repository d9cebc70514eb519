/*
 * Turns the small numbers the settings hold into what is seen: a colour index into a COLORREF, a
 * size step into picture pixels, a stamp number into GDI shapes. The functions keep no state
 * between calls; draw_mark works from its arguments alone and takes the date as ready text, so the
 * clock is read in date_text and not while drawing.
 */
#include "outside/photonote/memo_marks.h"

#include "outside/photonote/photonote.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/text.h"
#include "platform/kernel/time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace olza::photonote {

namespace {

constexpr COLORREF kPalette[kColourCount] = {
    RGB(0, 0, 0),   RGB(255, 255, 255), RGB(0, 0, 255),   RGB(255, 0, 0),
    RGB(0, 160, 0), RGB(255, 255, 0),   RGB(255, 128, 0), RGB(255, 0, 255),
};

// The list's array lives until the call returns, so its pointer can go straight to Polyline.
void polyline(HDC dc, std::initializer_list<POINT> points) {
    Polyline(dc, points.begin(), static_cast<int>(points.size()));
}

} // namespace

COLORREF palette_colour(int index) {
    return index >= 0 && index < kColourCount ? kPalette[index] : CLR_INVALID;
}

int stamp_side(int size) {
    return size <= 0 ? 24 : size == 1 ? 40 : 64;
}

int erase_side(int size) {
    // Four pixels a step: size 2 gives 8, size 8 gives 32, and a size of 0 is raised to 1 and
    // gives 4.
    return 4 * std::clamp(size, kMinEraseSize, kMaxEraseSize);
}

std::u16string date_text() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[16];
    // The remainders cap the digits at 4, 2 and 2, so with two slashes and the terminator at most
    // 11 of the 16 chars are used.
    std::snprintf(text, sizeof text, "%04u/%02u/%02u", now.wYear % 10000u, now.wMonth % 100u,
                  now.wDay % 100u);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

void draw_mark(HDC dc, const RECT& box, int stamp, COLORREF colour, int line_width,
               std::u16string_view date) {
    const int l = box.left, t = box.top, r = box.right, b = box.bottom;
    const int w = r - l, h = b - t;
    if (w <= 0 || h <= 0)
        return;
    if (stamp == 0) {
        GdiObject<HFONT> font(CreateFont(std::max(1, h / 2), 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0,
                                         0, 0, 0, u"MS Gothic"));
        // Declared after the font and so destroyed before it: a font must not be deleted while a
        // DC has it selected.
        DcSelect f(dc, font);
        SetTextColor(dc, colour);
        SetBkMode(dc, TRANSPARENT);
        // Four box widths more on either side keep the centre: a box 24 wide gives 216 to centre
        // the date in.
        RECT wide{l - 4 * w, t, r + 4 * w, b};
        DrawText(dc, std::u16string(date).c_str(), static_cast<int>(date.size()), &wide,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        return;
    }
    if (stamp < 1 || stamp >= kStampCount)
        return;
    const int lw = std::max(1, line_width);
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, lw, colour));
    GdiObject<HBRUSH> fill(CreateSolidBrush(colour));
    const bool filled = stamp == 8 || stamp == 9;
    DcSelect p(dc, pen);
    DcSelect br(dc, filled ? static_cast<HGDIOBJ>(fill.get()) : GetStockObject(NULL_BRUSH));
    // A line width of 3 gives an inset of 2, one more than the pen reaches beyond its path.
    const int in = lw / 2 + 1; // keeps thick outlines inside the box
    const int cx = l + w / 2, cy = t + h / 2;
    switch (stamp) {
    case 1: // arrow to the upper right
        polyline(dc, {{l + in, b - in}, {r - in, t + in}});
        polyline(dc, {{r - in - w / 3, t + in}, {r - in, t + in}, {r - in, t + in + h / 3}});
        break;
    case 2: // circle
    case 8: // filled circle
        Ellipse(dc, l + in, t + in, r - in, b - in);
        break;
    case 3: // cross
        polyline(dc, {{l + in, t + in}, {r - in, b - in}});
        polyline(dc, {{r - in, t + in}, {l + in, b - in}});
        break;
    case 4: // check
        polyline(dc, {{l + in, cy}, {l + w / 3, b - in}, {r - in, t + in}});
        break;
    case 5: { // triangle
        POINT pts[] = {{cx, t + in}, {r - in, b - in}, {l + in, b - in}};
        Polygon(dc, pts, 3);
        break;
    }
    case 6: // square
        Rectangle(dc, l + in, t + in, r - in, b - in);
        break;
    case 7: // double circle
        Ellipse(dc, l + in, t + in, r - in, b - in);
        Ellipse(dc, l + w / 4, t + h / 4, r - w / 4, b - h / 4);
        break;
    case 9: { // star
        POINT pts[10];
        // A box of 24 with line width 3 gives radii 10 and 4.
        const double ro = std::min(w, h) / 2.0 - in, ri = ro * 0.4;
        for (int i = 0; i < 10; ++i) {
            // The first point is straight up, as y grows downwards; steps of 36 degrees then
            // alternate outer and inner points.
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double rr = (i % 2) ? ri : ro;
            pts[i] = {cx + static_cast<int>(std::lround(rr * std::cos(a))),
                      cy + static_cast<int>(std::lround(rr * std::sin(a)))};
        }
        Polygon(dc, pts, 10);
        break;
    }
    }
}

} // namespace olza::photonote
