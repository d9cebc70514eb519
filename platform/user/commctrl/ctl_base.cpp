// Helpers shared by the common controls.

#include "platform/user/commctrl/ctl_base.h"

#include <algorithm>

namespace olza::commctrl {

LRESULT send_notify(HWND hwnd, UINT code, NMHDR* header) {
    HWND parent = GetParent(hwnd);
    header->hwndFrom = hwnd;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    header->code = code;
    if (!parent)
        return 0;
    return SendMessage(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

DWORD style_of(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

RECT client_rect(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

bool enabled(HWND hwnd) {
    return IsWindowEnabled(hwnd) != FALSE;
}

void redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
}

void fill(HDC dc, const RECT& r, COLORREF colour) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush);
}

void frame(HDC dc, const RECT& r, COLORREF colour) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    FrameRect(dc, &r, brush);
}

void draw_arrow(HDC dc, const RECT& box, Arrow direction, COLORREF colour) {
    int cx = (box.left + box.right) / 2;
    int cy = (box.top + box.bottom) / 2;
    int w = (box.right - box.left) / 2;
    int h = (box.bottom - box.top) / 2;
    int s = std::max(1, std::min(w, h) / 2 + 1);
    POINT p[3];
    switch (direction) {
    case Arrow::up:
        p[0] = {cx - s, cy + s / 2};
        p[1] = {cx + s, cy + s / 2};
        p[2] = {cx, cy - s / 2 - 1};
        break;
    case Arrow::down:
        p[0] = {cx - s, cy - s / 2};
        p[1] = {cx + s, cy - s / 2};
        p[2] = {cx, cy + s / 2 + 1};
        break;
    case Arrow::left:
        p[0] = {cx + s / 2, cy - s};
        p[1] = {cx + s / 2, cy + s};
        p[2] = {cx - s / 2 - 1, cy};
        break;
    case Arrow::right:
        p[0] = {cx - s / 2, cy - s};
        p[1] = {cx - s / 2, cy + s};
        p[2] = {cx + s / 2 + 1, cy};
        break;
    }
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
    DcSelect b(dc, brush);
    DcSelect q(dc, pen);
    Polygon(dc, p, 3);
}

} // namespace olza::commctrl
