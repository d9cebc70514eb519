#pragma once
// Private to the standard controls: what every control does the same way. The state object
// behind a control's HWND, notifications to the parent, colours asked of the parent, the font
// and the paint DC.

#include "platform/gdi/gdi.h"
#include "platform/user/state_slot.h"
#include "platform/user/user.h"

#include <memory>
#include <string>
#include <utility>

namespace olza::controls {

inline constexpr int kStateSlot = olza::kStateSlotOffset;
inline constexpr int kControlExtra = olza::kStateSlotExtra;
using olza::StateSlot;

// WM_COMMAND(MAKEWPARAM(id, code), hwnd) to the parent.
void notify_parent(HWND hwnd, WORD code);
// Asks the parent for the control's colours (WM_CTLCOLOR*), which sets the DC's text and
// background colours and mode; a parent that answers no brush gets the default ones.
HBRUSH parent_brush(HWND hwnd, HDC dc, UINT message);
// The font a control draws with: the one WM_SETFONT gave it, else the system font.
HFONT font_or_system(HFONT font);
// The window's text, read through the stored text (no message).
std::u16string window_text(HWND hwnd);
// Sets the stored window text without any control's own WM_SETTEXT handling.
void store_window_text(HWND hwnd, const std::u16string& text);
DWORD style_of(HWND hwnd);
// The window's class is `name` (compared without case).
bool is_class(HWND hwnd, const char16_t* name);
bool enabled(HWND hwnd);
RECT client_rect(HWND hwnd);
// Redraws the whole control at the next paint.
void redraw(HWND hwnd);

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

// A memory DC with a font selected, for measuring text outside painting.
class MeasureDc {
public:
    explicit MeasureDc(HFONT font)
        : m_dc(CreateCompatibleDC(nullptr)), m_select(m_dc, font_or_system(font)) {}
    HDC get() const { return m_dc; }
    operator HDC() const { return m_dc; }
    SIZE extent(const char16_t* text, size_t count) const;
    TEXTMETRICW metrics() const;

private:
    UniqueDc m_dc;
    DcSelect m_select;
};

// The character height of a font (tmHeight).
int font_height(HFONT font);

// Rectangles.
inline bool contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
inline bool intersects(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
inline RECT inset(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}
inline RECT offset(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
inline POINT point_of(LPARAM lparam) {
    return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
}

// Colours of the drawing: solid fills and lines of a colour.
void fill(HDC dc, const RECT& r, COLORREF colour);
void frame(HDC dc, const RECT& r, COLORREF colour);

// A small filled triangle pointing down (combo box button) or in the scroll direction.
enum class Arrow { up, down, left, right };
void draw_arrow(HDC dc, const RECT& box, Arrow direction, COLORREF colour);

} // namespace olza::controls
