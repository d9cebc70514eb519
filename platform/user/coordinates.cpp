// Rectangles and coordinate conversions.

#include "platform/core/errors.h"
#include "platform/user/frame_metrics.h"
#include "platform/user/geometry.h"
#include "platform/user/position.h"

using namespace olza::user;

// Answers where windows lie and converts points between client and screen coordinates. Calls that
// take a window handle hold the lock from lookup to return, so the window cannot change midway
// under that lock. Conversions add or subtract the client area's screen origin.
BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    auto lk = lock();
    Window* w = find_or_error(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = window_rect_screen(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    auto lk = lock();
    Window* w = find_or_error(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    auto lk = lock();
    Window* w = find_or_error(hwnd);
    if (!w || !point)
        return FALSE;
    POINT o = client_origin_screen(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    auto lk = lock();
    Window* w = find_or_error(hwnd);
    if (!w || !point)
        return FALSE;
    POINT o = client_origin_screen(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// A null handle stands for the screen, whose origin is 0, 0. Both windows are looked up before any
// point is touched, so a failed call leaves the points as they were. From origin 10, 20 to origin
// 4, 5 each point moves by 6, 15.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    auto lk = lock();
    POINT a{0, 0};
    POINT b{0, 0};
    if (from) {
        Window* w = find_or_error(from);
        if (!w)
            return 0;
        a = client_origin_screen(*w);
    }
    if (to) {
        Window* w = find_or_error(to);
        if (!w)
            return 0;
        b = client_origin_screen(*w);
    }
    LONG dx = a.x - b.x;
    LONG dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Two windows with the same origin also give 0, so the cleared error tells that result from a
    // failure.
    SetLastError(ERROR_SUCCESS);
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// Works from the styles alone, without a window or the lock; the menu flag has no effect.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD ex_style) {
    if (!rect)
        return FALSE;
    RECT f = frame_insets(style, ex_style);
    rect->left -= f.left;
    rect->top -= f.top;
    rect->right += f.right;
    rect->bottom += f.bottom;
    return TRUE;
}
