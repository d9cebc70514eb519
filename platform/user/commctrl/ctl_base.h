#pragma once
// Private to the common controls: the state object behind a control's HWND, WM_NOTIFY to the
// parent, and the few drawing helpers they share.

#include "platform/gdi/gdi.h"
#include "platform/user/state_slot.h"
#include "platform/user/user.h"

#include <memory>

namespace olza::commctrl {

inline constexpr int kStateSlot = olza::kStateSlotOffset;
inline constexpr int kStateExtra = olza::kStateSlotExtra;
using olza::StateSlot;

// Fills hwndFrom, idFrom and code, and sends WM_NOTIFY to the parent; returns its answer
// (0 when there is no parent).
LRESULT send_notify(HWND hwnd, UINT code, NMHDR* header);

DWORD style_of(HWND hwnd);
RECT client_rect(HWND hwnd);
bool enabled(HWND hwnd);
void redraw(HWND hwnd);

inline bool contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
inline POINT point_of(LPARAM lparam) {
    return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
}

void fill(HDC dc, const RECT& r, COLORREF colour);
void frame(HDC dc, const RECT& r, COLORREF colour);
enum class Arrow { up, down, left, right };
// A small filled triangle centred in the box.
void draw_arrow(HDC dc, const RECT& box, Arrow direction, COLORREF colour);

// BeginPaint and EndPaint.
class PaintDc {
public:
    explicit PaintDc(HWND hwnd) : m_hwnd(hwnd), m_dc(BeginPaint(hwnd, &m_ps)) {}
    ~PaintDc() { EndPaint(m_hwnd, &m_ps); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    operator HDC() const { return m_dc; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_ps{};
    HDC m_dc;
};

// The procedure of every class turns exceptions (allocation failures) into a 0 answer, so
// none leaves a window procedure.
template <LRESULT (*Proc)(HWND, UINT, WPARAM, LPARAM)>
LRESULT guarded(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    try {
        return Proc(hwnd, message, wparam, lparam);
    } catch (...) {
        return 0;
    }
}

} // namespace olza::commctrl
