// Presses, drags and releases on the map: pan, zoom window, the rubber rectangle of a
// multiple pick, memo strokes stored as CAD polylines, measuring, and the hand-off to picking.
#include "libs/geopane/window/map_wnd.h"

#include "libs/geopane/store/cad_ops.h"
#include "libs/tableprefs/tableprefs.h"
#include "platform/core/format.h"
#include "platform/user/focus.h"

#include <cmath>
#include <cstdlib>

namespace geopane {
namespace {

// Selects a pen and a mix mode for one drawing and puts the old ones back.
class PenScope {
public:
    // The old pen, brush and mix mode are kept so the destructor can put them back. The stock null
    // brush goes in as well, so that a closed figure drawn in this scope would stay unfilled.
    PenScope(HDC dc, int style, int width, COLORREF colour, int rop) : m_dc(dc) {
        m_pen = CreatePen(style, width, colour);
        m_old_pen = SelectObject(dc, m_pen);
        m_old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        m_old_rop = SetROP2(dc, rop);
    }
    ~PenScope() {
        // Runs in reverse of the constructor. The old pen must be selected back before
        // DeleteObject, because GDI does not delete a pen that is still selected in a device
        // context.
        SetROP2(m_dc, m_old_rop);
        SelectObject(m_dc, m_old_brush);
        SelectObject(m_dc, m_old_pen);
        DeleteObject(m_pen);
    }
    // A copy would restore the context twice and delete the same pen twice.
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    HDC m_dc;
    HPEN m_pen;
    HGDIOBJ m_old_pen, m_old_brush;
    int m_old_rop;
};

// Both axes must stay strictly below the limit, so a long move along one axis alone already makes
// a drag.
bool is_tap(int32_t dx, int32_t dy) {
    return std::abs(dx) < kTapLimit && std::abs(dy) < kTapLimit;
}

} // namespace

// Draws five points, the last equal to the first, to close the outline. With the XOR pen a second
// call with the same corners removes it, so touch.rect must not change between the two calls.
void MapWnd::draw_rubber_rect(HDC dc) {
    PenScope pen(dc, PS_DASH, 1, m_painter.colour(2), R2_XORPEN);
    Polyline(dc, touch.rect.data(), 5);
}

void MapWnd::erase_rubber_rect() {
    // XOR has no separate erase: drawing again when nothing is shown would put the rectangle back
    // on the screen.
    if (touch.rect_erased)
        return;
    if (m_hWnd) {
        HDC screen = ::GetDC(m_hWnd);
        draw_rubber_rect(screen);
        ::ReleaseDC(m_hWnd, screen);
    }
    touch.rect_erased = true;
}

// Recomputes the pixel ends from the world ends on each call and stores them in touch, so the line
// fits the current view. Being XOR, it shows and removes alike; callers track which in line_shown
// and must not change the world ends before taking the line off.
void MapWnd::draw_measuring_line(HDC dc) {
    const COLORREF bg = settings().background;
    const COLORREF colour = bg == m_painter.colour(0) ? m_painter.colour(7) : bg;
    m_view.world_to_screen(touch.start_X, touch.start_Y, touch.start_x, touch.start_y);
    m_view.world_to_screen(touch.end_X, touch.end_Y, touch.end_x, touch.end_y);
    PenScope pen(dc, PS_SOLID, 3, colour, R2_XORPEN);
    MoveToEx(dc, touch.start_x, touch.start_y, nullptr);
    LineTo(dc, touch.end_x, touch.end_y);
}

// The unit follows the distance: 123456 gives 123.46km, exactly 100000 still gives 100000.00m, and
// 0.254 gives 25cm. The zero flag forces 0.00m, where a distance of 0 would print 0cm.
void MapWnd::set_readout(double d, bool zero) {
    if (!touch.readout || !touch.readout->GetSafeHwnd())
        return;
    std::u16string text;
    if (zero)
        text = u"距離 = 0.00m";
    else if (d > 100000.0)
        text = olza::format(u"距離 = %.2lfkm", d * 0.001);
    else if (d >= 1.0)
        text = olza::format(u"距離 = %.2lfm", d);
    else
        text = olza::format(u"距離 = %.0fcm", d * 100.0);
    touch.readout->SetWindowText(reinterpret_cast<LPCTSTR>(text.c_str()));
}

void MapWnd::measuring_on(CWnd* readout) {
    touch.measuring = 1;
    touch.line_shown = 0;
    touch.start_X = touch.start_Y = touch.end_X = touch.end_Y = 0;
    // The pointer is only kept, not owned; set_readout checks it and its window handle before each
    // use.
    touch.readout = readout;
}

void MapWnd::measuring_off() {
    // A line still on the screen is taken off by drawing it once more, which has to happen before
    // line_shown is cleared.
    if (touch.line_shown && m_hWnd) {
        HDC screen = ::GetDC(m_hWnd);
        draw_measuring_line(screen);
        ::ReleaseDC(m_hWnd, screen);
    }
    touch.line_shown = 0;
    touch.measuring = 0;
}

void MapWnd::toggle_pan() {
    touch.pan_mode = !touch.pan_mode;
    CBitmapButton& b = m_buttons[3];
    // The first two bitmaps, normal and selected, change places, so the button looks pressed while
    // the mode is on.
    if (touch.pan_mode)
        b.LoadBitmaps(414, 413, 435, 436);
    else
        b.LoadBitmaps(413, 414, 415, 416);
    b.Invalidate();
}

void MapWnd::toggle_zoom_window() {
    touch.zoom_mode = !touch.zoom_mode;
    CBitmapButton& zoom = m_buttons[4];
    if (touch.zoom_mode) {
        zoom.LoadBitmaps(418, 417, 433, 434);
        // The mouse handlers test pan before zoom, so with pan left on a drag would move the map
        // instead of choosing a window.
        if (touch.pan_mode)
            toggle_pan();
    } else {
        zoom.LoadBitmaps(417, 418, 419, 420);
        // Leaving the mode drops a half-chosen window; otherwise the next use would pair its first
        // tap with an old corner.
        touch.first_corner = false;
    }
    zoom.Invalidate();
    // While a window is being chosen the other visible column buttons are disabled, leaving button
    // 4 to end the mode. Hidden buttons keep their state.
    for (int i = 0; i < kColumnButtons; ++i)
        if (i != 4 && m_buttons[size_t(i)].IsWindowVisible())
            m_buttons[size_t(i)].EnableWindow(!touch.zoom_mode);
}

void MapWnd::OnLButtonDown(UINT, CPoint point) {
    const int32_t x = point.x, y = point.y;
    // With the capture, moves and the release reach this window even when the pointer leaves it;
    // OnLButtonUp gives it back.
    SetCapture();
    touch.press_x = x;
    touch.press_y = y;
    touch.pressed = true;
    if (touch.pan_mode)
        return;
    if ((m_event && pick.mode == 0) || touch.zoom_mode) {
        // Erase first, since erasing draws the old corners again; only then may all five collapse
        // onto the press point.
        erase_rubber_rect();
        touch.rect.fill(POINT{x, y});
    } else if (touch.memo_mode) {
        touch.memo_layer = JknGetLayNo();
        touch.memo_colour = JknGetColorNo();
        touch.memo_x = x;
        touch.memo_y = y;
        m_view.screen_to_world(x, y, touch.memo_X, touch.memo_Y);
        // memo_id is 0 for a stroke with a start but no polyline yet, positive once the store has
        // given an id, and -1 when no stroke is open. A tap without movement therefore stores
        // nothing.
        touch.memo_id = 0;
    } else if (touch.measuring) {
        // The old line must go before start_X and start_Y change, because it is redrawn from them.
        if (touch.line_shown) {
            HDC screen = ::GetDC(m_hWnd);
            draw_measuring_line(screen);
            ::ReleaseDC(m_hWnd, screen);
        }
        touch.start_x = x;
        touch.start_y = y;
        touch.line_shown = 0;
        set_readout(0, true);
        m_view.screen_to_world(x, y, touch.start_X, touch.start_Y);
    }
}

// Previews a pan by copying the finished image at an offset; the view itself changes only on
// release. The strips the shifted image leaves bare are filled with the background: with dy = 30
// rows 0 to 30, with dy = -30 the bottom 30 rows.
void MapWnd::pan_drag(int32_t x, int32_t y) {
    const int32_t W = m_client.right, H = m_client.bottom, L = m_left_strip, C = m_column_width;
    const int32_t dx = x - touch.press_x, dy = y - touch.press_y;
    HDC screen = ::GetDC(m_hWnd);
    olza::GdiObject<HBRUSH> brush(CreateSolidBrush(settings().background));
    RECT band = dy > 0 ? RECT{0, 0, W, dy} : RECT{0, H + dy, W, H};
    FillRect(screen, &band, brush);
    band = dx > 0 ? RECT{0, 0, L + dx, H} : RECT{W - C + dx, 0, W, H};
    FillRect(screen, &band, brush);
    BitBlt(screen, L + dx, dy, W - L - C, H, m_image_dc, L, 0, SRCCOPY);
    ::ReleaseDC(m_hWnd, screen);
}

void MapWnd::draw_memo_segment(double X1, double Y1, double X2, double Y2) {
    ScreenSeg s;
    if (!m_view.clip_segment_screen(X1, Y1, X2, Y2, s))
        return;
    // A plain copy pen is used, not XOR, because a memo stroke stays. Drawing into the image too
    // keeps it when the window is next painted from there.
    on_screen_and_image([&](HDC dc, bool) {
        PenScope pen(dc, PS_SOLID, 1, m_painter.colour(touch.memo_colour), R2_COPYPEN);
        MoveToEx(dc, int32_t(s.x1), int32_t(s.y1), nullptr);
        LineTo(dc, int32_t(s.x2), int32_t(s.y2));
    });
}

void MapWnd::OnMouseMove(UINT, CPoint point) {
    const int32_t x = point.x, y = point.y;
    if (touch.pan_mode) {
        if (touch.pressed && (x != touch.press_x || y != touch.press_y))
            pan_drag(x, y);
        return;
    }
    if ((m_event && pick.mode == 0) || touch.zoom_mode) {
        if (!touch.pressed)
            return;
        // The previous rectangle is removed while touch.rect still holds its corners.
        erase_rubber_rect();
        const POINT s{touch.press_x, touch.press_y};
        touch.rect = {s, POINT{x, s.y}, POINT{x, y}, POINT{s.x, y}, s};
        if (x != s.x || y != s.y) {
            HDC screen = ::GetDC(m_hWnd);
            draw_rubber_rect(screen);
            ::ReleaseDC(m_hWnd, screen);
            // Cleared only when something was drawn, so a drag back to the press point leaves
            // nothing to erase.
            touch.rect_erased = false;
        }
        return;
    }
    if (touch.memo_mode) {
        // With no stroke open this move only records a start, as a press does; the polyline
        // follows at the next different position.
        if (touch.memo_id == -1) {
            touch.memo_layer = JknGetLayNo();
            touch.memo_colour = JknGetColorNo();
            touch.memo_x = x;
            touch.memo_y = y;
            m_view.screen_to_world(x, y, touch.memo_X, touch.memo_Y);
            touch.memo_id = 0;
            return;
        }
        // The range test comes first because it guards the index into layers.
        const bool layer_shown =
            touch.memo_layer >= 0 && touch.memo_layer < kLayers && m_painter.layers[touch.memo_layer] == 1;
        if ((x == touch.memo_x && y == touch.memo_y) || !layer_shown)
            return;
        // The polyline is opened at the first real movement, with the stroke's start as its first
        // vertex. If either call fails memo_id stays 0, so the next move tries again.
        if (touch.memo_id == 0) {
            CadPlyAttr a{0, touch.memo_layer, 1, 1, 0, 0, 0, touch.memo_colour};
            int32_t id = 0;
            if (begin_cad_polyline(a, &id) != 0 || add_cad_polyline_vertex(touch.memo_X, touch.memo_Y) != 0)
                return;
            touch.memo_id = id;
        }
        double X, Y;
        m_view.screen_to_world(x, y, X, Y);
        const double pX = touch.memo_X, pY = touch.memo_Y;
        touch.memo_X = X;
        touch.memo_Y = Y;
        // The segment is drawn only once its vertex is stored, so the screen shows no line the
        // store lacks.
        if (add_cad_polyline_vertex(X, Y) == 0) {
            touch.memo_x = x;
            touch.memo_y = y;
            draw_memo_segment(pX, pY, X, Y);
        }
        return;
    }
    if (touch.measuring) {
        if (!touch.pressed)
            return;
        HDC screen = ::GetDC(m_hWnd);
        // Takes off the old line while end_X and end_Y still describe it.
        if (touch.line_shown)
            draw_measuring_line(screen);
        touch.end_x = x;
        touch.end_y = y;
        m_view.screen_to_world(x, y, touch.end_X, touch.end_Y);
        if (x == touch.start_x && y == touch.start_y) {
            touch.line_shown = 0;
            set_readout(0, true);
        } else {
            touch.line_shown = 1;
            draw_measuring_line(screen);
            // Measured between world positions, so the distance is in metres whatever the scale or
            // rotation.
            set_readout(std::hypot(touch.end_X - touch.start_X, touch.end_Y - touch.start_Y), false);
        }
        ::ReleaseDC(m_hWnd, screen);
    }
}

// Takes a window in two ways. A drag of more than 9 pixels on either axis gives both corners at
// once; a shorter one stores the first corner and waits for the next release. From (100,100), a
// release at (109,100) is a first corner and one at (110,100) a whole window.
void MapWnd::zoom_release(int32_t x, int32_t y, double X, double Y) {
    if (!touch.first_corner) {
        touch.first_corner = true;
        if (std::abs(x - touch.press_x) > 9 || std::abs(y - touch.press_y) > 9) {
            m_view.screen_to_world(touch.press_x, touch.press_y, touch.first_X, touch.first_Y);
        } else {
            touch.first_X = X;
            touch.first_Y = Y;
            return;
        }
    }
    touch.first_corner = false;
    // Y runs east, so the Y difference is the width and the X difference the height; the centre is
    // the midpoint of the corners.
    m_view.zoom_to_rect(std::fabs(touch.first_Y - Y), std::fabs(touch.first_X - X), (touch.first_X + X) / 2,
                        (touch.first_Y + Y) / 2);
    redraw();
    toggle_zoom_window();
}

void MapWnd::OnLButtonUp(UINT, CPoint point) {
    const int32_t x = point.x, y = point.y;
    ReleaseCapture();
    if (!touch.pressed)
        return;
    touch.pressed = false;
    erase_rubber_rect();
    double X, Y;
    m_view.screen_to_world(x, y, X, Y);
    if (touch.pan_mode) {
        if (is_tap(x - touch.press_x, y - touch.press_y)) {
            m_view.set_centre(X, Y);
        } else {
            // Moves the centre by press minus release in world units, so the point pressed ends up
            // under the release: centre 100, press 20 and release 50 give 70. M is the middle of
            // the map area, without the left strip and button column.
            double PX, PY, MX, MY;
            m_view.screen_to_world(touch.press_x, touch.press_y, PX, PY);
            m_view.screen_to_world(m_left_strip + (m_client.right - m_left_strip - m_column_width) / 2,
                                   m_client.bottom / 2, MX, MY);
            m_view.set_centre(MX + PX - X, MY + PY - Y);
        }
        redraw();
        return;
    }
    if (touch.zoom_mode) {
        zoom_release(x, y, X, Y);
        return;
    }
    if (touch.memo_mode) {
        const bool layer_shown =
            touch.memo_layer >= 0 && touch.memo_layer < kLayers && m_painter.layers[touch.memo_layer] == 1;
        // Adds the release point as the last vertex, but only to a stroke that already has a
        // polyline and has moved since its last vertex.
        if (touch.memo_id > 0 && (x != touch.memo_x || y != touch.memo_y) && layer_shown) {
            const double pX = touch.memo_X, pY = touch.memo_Y;
            if (add_cad_polyline_vertex(X, Y) == 0) {
                touch.memo_X = X;
                touch.memo_Y = Y;
                draw_memo_segment(pX, pY, X, Y);
            }
        }
        touch.memo_id = -1;
        return;
    }
    // Measuring also ends here; its line stays shown until the next press or measuring_off.
    release_to_picking(x, y, touch.press_x, touch.press_y);
}

} // namespace geopane
