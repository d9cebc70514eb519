// The moving marker: a mark and a line from its anchor drawn with XOR straight onto the window,
// so that drawing them again at the same place takes them off. The image is never touched.
#include "libs/geopane/window/map_wnd.h"

namespace geopane {

void MapWnd::draw_marker(HDC dc) {
    HPEN pen = CreatePen(PS_SOLID, 1, marker.pen);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    int old_rop = SetROP2(dc, R2_XORPEN);
    int32_t x, y;
    if (m_view.is_on_screen(marker.X, marker.Y, m_view.metres_from_pixels(marker.size), x, y))
        m_painter.draw_mark(dc, marker.kind, marker.size, x, y);
    ScreenSeg s;
    if (marker.rubber &&
        m_view.clip_segment_screen(marker.anchor_X, marker.anchor_Y, marker.X, marker.Y, s)) {
        MoveToEx(dc, int32_t(s.x1), int32_t(s.y1), nullptr);
        LineTo(dc, int32_t(s.x2), int32_t(s.y2));
    }
    SetROP2(dc, old_rop);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
}

void MapWnd::marker_move(double X, double Y) {
    if (!m_hWnd)
        return;
    HDC screen = ::GetDC(m_hWnd);
    if (marker.drawn)
        draw_marker(screen);
    marker.X = X;
    marker.Y = Y;
    marker.drawn = true;
    draw_marker(screen);
    ::ReleaseDC(m_hWnd, screen);
}

void MapWnd::marker_end() {
    if (marker.drawn && m_hWnd) {
        HDC screen = ::GetDC(m_hWnd);
        draw_marker(screen);
        ::ReleaseDC(m_hWnd, screen);
    }
    marker.drawn = false;
    marker.rubber = false;
}

} // namespace geopane
