#pragma once
// For tests that look at the figure: the centre of its pixels of one colour.

#include "outside/resultwin/resultwin.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"

#include <optional>

namespace olza::resultwin::testing {

// In the figure window's client coordinates; columns left of fromX (a legend) are not looked at.
inline std::optional<POINT> FigurePixelCentre(COLORREF colour, int fromX = 0) {
    HWND w = KakWin_Wnd();
    RECT r{};
    GetClientRect(w, &r);
    HDC dc = GetDC(w);
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = fromX; x < r.right; ++x)
            if (GetPixel(dc, x, y) == colour) {
                sx += x;
                sy += y;
                ++n;
            }
    ReleaseDC(w, dc);
    if (n == 0)
        return std::nullopt;
    return POINT{static_cast<LONG>(sx / n), static_cast<LONG>(sy / n)};
}

} // namespace olza::resultwin::testing
