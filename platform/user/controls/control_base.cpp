/*
 * Holds the plumbing shared by the controls: messages to the parent, colours, stored text, font
 * measuring and small drawing. The functions keep no state of their own and work from the HWND or
 * DC they are given. When painting, the brush from parent_brush fills the area, and text_over_fill
 * then relies on the background colour and mode that call left in the DC.
 */
#include "platform/user/controls/control_base.h"

#include "platform/core/text.h"
#include "platform/user/rects.h"

#include <algorithm>

namespace olza::controls {

void notify_parent(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    // SendMessage returns only after the parent's handler has run, and that handler may destroy
    // the control, so callers that go on must check IsWindow.
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

HBRUSH parent_brush(HWND hwnd, HDC dc, UINT message) {
    HWND parent = GetParent(hwnd);
    LRESULT brush = 0;
    if (parent)
        brush = SendMessage(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
    // A parent procedure that answers nothing (and never called the default) leaves the
    // default colours to us.
    if (!brush)
        brush = DefWindowProc(parent ? parent : hwnd, message, reinterpret_cast<WPARAM>(dc),
                              reinterpret_cast<LPARAM>(hwnd));
    return reinterpret_cast<HBRUSH>(brush);
}

void text_over_fill(HDC dc, HBRUSH filled) {
    LOGBRUSH b{};
    if (GetBkMode(dc) == OPAQUE && GetObject(filled, sizeof b, &b) == sizeof b && b.lbStyle == BS_SOLID &&
        b.lbColor == GetBkColor(dc))
        SetBkMode(dc, TRANSPARENT);
}

void fill_around(HDC dc, const RECT& area, std::span<const RECT> covered, HBRUSH brush) {
    // Each covered rectangle is cut out of what is still left, so overlapping ones do no harm.
    std::vector<RECT> left{area};
    for (const RECT& c : covered)
        olza::user::rects_subtract(left, c);
    for (const RECT& r : left)
        FillRect(dc, &r, brush);
}

HFONT font_or_system(HFONT font) {
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

std::u16string window_text(HWND hwnd) {
    // Asking DefWindowProc directly bypasses the control's own handling; the extra character is
    // room for the terminator, trimmed off again below.
    auto length = static_cast<size_t>(DefWindowProc(hwnd, WM_GETTEXTLENGTH, 0, 0));
    std::u16string text(length + 1, u'\0');
    auto copied = static_cast<size_t>(
        DefWindowProc(hwnd, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
    text.resize(std::min(copied, length));
    return text;
}

void store_window_text(HWND hwnd, const std::u16string& text) {
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool is_class(HWND hwnd, const char16_t* name) {
    char16_t buffer[64];
    return GetClassName(hwnd, buffer, 64) > 0 && _wcsicmp(buffer, name) == 0;
}

void redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
}

SIZE MeasureDc::extent(const char16_t* text, size_t count) const {
    SIZE size{};
    GetTextExtentPoint32(m_dc, text, static_cast<int>(count), &size);
    return size;
}

TEXTMETRICW MeasureDc::metrics() const {
    TEXTMETRICW tm{};
    GetTextMetrics(m_dc, &tm);
    return tm;
}

int font_height(HFONT font) {
    return MeasureDc(font).metrics().tmHeight;
}

void draw_arrow(HDC dc, const RECT& box, Arrow direction, COLORREF colour) {
    int w = box.right - box.left;
    int h = box.bottom - box.top;
    // A 16 by 12 box gives size 3 around its centre; tiny boxes still get 2.
    int size = std::max(2, std::min(w, h) / 4);
    int cx = box.left + w / 2;
    int cy = box.top + h / 2;
    control_kit::draw_triangle(dc, POINT{cx, cy}, size, direction, colour);
}

} // namespace olza::controls
