#pragma once
// What a window shows: its client area's pixels, row by row, for tests that compare two faces
// of one control.

#include "platform/gdi/draw.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"

#include <vector>

namespace tslink_test {

inline std::vector<COLORREF> window_pixels(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    std::vector<COLORREF> pixels;
    HDC dc = GetDC(window);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(window, dc);
    return pixels;
}

} // namespace tslink_test
