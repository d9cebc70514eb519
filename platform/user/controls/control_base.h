#pragma once
// Private to the standard controls: what every control does the same way. The state object
// behind a control's HWND, notifications to the parent, colours asked of the parent, the font
// and the paint DC.

#include "platform/gdi/gdi.h"
#include "platform/user/control_kit.h"
#include "platform/user/state_slot.h"
#include "platform/user/user.h"

#include <memory>
#include <span>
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
// After the control's area was filled with `filled`: when that is a solid brush of the DC's
// background colour, text is drawn without filling its cells again (the same pixels, each filled
// once).
void text_over_fill(HDC dc, HBRUSH filled);
// Fills `area` with `brush` but for `covered`, the parts the control paints over whole after.
void fill_around(HDC dc, const RECT& area, std::span<const RECT> covered, HBRUSH brush);
// The font a control draws with: the one WM_SETFONT gave it, else the system font.
HFONT font_or_system(HFONT font);
// The window's text, read through the stored text (no message).
std::u16string window_text(HWND hwnd);
// Sets the stored window text without any control's own WM_SETTEXT handling.
void store_window_text(HWND hwnd, const std::u16string& text);
using control_kit::client_rect;
using control_kit::enabled;
using control_kit::style_of;
// The window's class is `name` (compared without case).
bool is_class(HWND hwnd, const char16_t* name);
// Redraws the whole control at the next paint.
void redraw(HWND hwnd);

using control_kit::PaintDc;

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
using control_kit::contains;
inline bool intersects(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
inline RECT inset(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}
inline RECT offset(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
using control_kit::point_of;

// Colours of the drawing: solid fills and lines of a colour.
using control_kit::fill;
using control_kit::frame;

// A small filled triangle pointing down (combo box button) or in the scroll direction.
using control_kit::Arrow;
void draw_arrow(HDC dc, const RECT& box, Arrow direction, COLORREF colour);

} // namespace olza::controls
