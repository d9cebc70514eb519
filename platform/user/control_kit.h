#pragma once
// Private to platform/user: what the standard controls and the common controls draw and ask the
// same way. The window's style, client area and enabled state, the paint DC, solid fills and
// frames, and the small filled triangle of their arrow buttons.

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace olza::control_kit {

DWORD style_of(HWND hwnd);
RECT client_rect(HWND hwnd);
bool enabled(HWND hwnd);

inline bool contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
inline POINT point_of(LPARAM lparam) {
    return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
}

// BeginPaint and EndPaint.
class PaintDc {
public:
    explicit PaintDc(HWND hwnd) : m_hwnd(hwnd), m_dc(BeginPaint(hwnd, &m_ps)) {}
    ~PaintDc() { EndPaint(m_hwnd, &m_ps); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    HDC get() const { return m_dc; }
    operator HDC() const { return m_dc; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_ps{};
    HDC m_dc;
};

void fill(HDC dc, const RECT& r, COLORREF colour);
void frame(HDC dc, const RECT& r, COLORREF colour);

enum class Arrow { up, down, left, right };
// A filled triangle around the centre pointing in the direction: `size` out to each side and
// half of it (and a pixel more at the tip) along the direction.
void draw_triangle(HDC dc, POINT centre, int size, Arrow direction, COLORREF colour);

} // namespace olza::control_kit
