// Helpers shared by the common controls.

#include "platform/user/commctrl/ctl_base.h"

#include <algorithm>

namespace olza::commctrl {

// The header is filled even when there is no parent. It is often the start of a larger structure,
// and the parent can write answers into it before SendMessage returns.
LRESULT send_notify(HWND hwnd, UINT code, NMHDR* header) {
    HWND parent = GetParent(hwnd);
    header->hwndFrom = hwnd;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    header->code = code;
    if (!parent)
        return 0;
    return SendMessage(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

void redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
}

void draw_arrow(HDC dc, const RECT& box, Arrow direction, COLORREF colour) {
    int cx = (box.left + box.right) / 2;
    int cy = (box.top + box.bottom) / 2;
    int w = (box.right - box.left) / 2;
    int h = (box.bottom - box.top) / 2;
    // A 16 x 16 box has halves of 8, which gives a size of 5.
    control_kit::draw_triangle(dc, POINT{cx, cy}, std::max(1, std::min(w, h) / 2 + 1), direction, colour);
}

} // namespace olza::commctrl
